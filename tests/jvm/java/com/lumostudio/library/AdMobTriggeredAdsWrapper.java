package com.lumostudio.library;

import tabula.test.Recorder;

/** Stand-in for the on-demand ads. */
public final class AdMobTriggeredAdsWrapper {
    public static boolean isTriggeredAdsReady() { return Recorder.callBool(); }
    public static void showTriggeredAds() { Recorder.call(); }
}
