package com.lumostudio.wrapper;

import tabula.test.Recorder;

/** Stand-in for the service wrapper: device facts, toasts, links, and the banner callbacks. */
public final class VuzoduzaWrapper {
    public static boolean hasInternetAccess() { return Recorder.callBool(); }
    public static String getUUID() { return Recorder.callString(); }
    public static String getCountry() { return Recorder.callString(); }
    public static void showToast(String message, int duration) { Recorder.call(message, duration); }
    public static void showMore() { Recorder.call(); }
    public static void showRate() { Recorder.call(); }
    public static void showMail() { Recorder.call(); }
    public static void openOtherApp(String packageName) { Recorder.call(packageName); }
    public static String getStringFromURL(String url) { return Recorder.callString(url); }

    public static native void onBannerAdsLoaded();
    public static native void onBannerAdsFailedToLoad();
}
