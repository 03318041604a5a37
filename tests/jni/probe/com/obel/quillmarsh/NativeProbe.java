package com.obel.quillmarsh;

/** Test entries into the game library: its host calls, its saved state and its main-thread queue. */
final class NativeProbe {
    static native boolean vmRegistered();
    static native void useStore(String directory);
    static native void pumpMainThread();
    static native void showOffer();
    static native void showADD();
    static native void loadADD();
    static native int getJifenPoint();
    static native String currentLanguage();
    static native int diamonds();
    static native int convertedPoints();
    static native String languageFromNativeThread();
    static native int pointsFromNativeThread();

    private NativeProbe() {}
}
