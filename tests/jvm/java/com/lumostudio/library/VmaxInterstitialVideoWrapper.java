package com.lumostudio.library;

import tabula.test.Recorder;

/** Stand-in for the video interstitial. */
public final class VmaxInterstitialVideoWrapper {
    public static void showInterstitialVideo() { Recorder.call(); }
    public static boolean isInterstitialVideoAvailable() { return Recorder.callBool(); }
}
