package com.lumostudio.library;

import tabula.test.Recorder;

/** Stand-in for the cross-promotion interstitials. */
public final class ChartboostWrapper {
    public static void showCrossInterstitial() { Recorder.call(); }
    public static void showInterstitialID() { Recorder.call(); }
    public static void showInterstitialEN() { Recorder.call(); }
}
