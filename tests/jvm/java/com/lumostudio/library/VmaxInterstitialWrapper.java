package com.lumostudio.library;

import tabula.test.Recorder;

/** Stand-in for the close interstitials. */
public final class VmaxInterstitialWrapper {
    public static void showInterstitial() { Recorder.call(); }
    public static void showInterstitialMust() { Recorder.call(); }
}
