package com.lumostudio.library;

import tabula.test.Recorder;

/** Stand-in for the second analytics service. */
public final class AnalyticsWrapper {
    public static void logScreen(String screen) { Recorder.call(screen); }
    public static void logEvent(String a, String b) { Recorder.call(a, b); }
}
