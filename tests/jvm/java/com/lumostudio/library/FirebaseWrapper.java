package com.lumostudio.library;

import tabula.test.Recorder;

/** Stand-in for the first analytics service. */
public final class FirebaseWrapper {
    public static void logScreen(String screen) { Recorder.call(screen); }
    public static void logEvent(String a, String b) { Recorder.call(a, b); }
}
