package com.lumostudio.library;

import tabula.test.Recorder;

/** Stand-in for the banner wrapper. */
public final class VmaxBannerWrapperNoAPI {
    public static void showBanner() { Recorder.call(); }
    public static void hideBanner() { Recorder.call(); }
    public static void changeBannerToTop() { Recorder.call(); }
    public static void changeBannerToBottom() { Recorder.call(); }
}
