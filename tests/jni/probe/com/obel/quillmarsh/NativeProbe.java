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
    // The game's audio engine (the one the library installed when it loaded), sounds found under `resources`.
    static native void useResources(String resources);
    static native void preloadMusic(String path);
    static native void playMusic(String path, boolean loop);
    static native boolean musicPlaying();
    static native void stopMusic(boolean release);
    static native void musicVolume(float volume);
    static native int playEffect(String path, boolean loop);
    static native void stopEffect(int id);
    static native void unloadEffect(String path);
    static native void endAudio();

    private NativeProbe() {}
}
