package com.obel.quillmarsh;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;

/** A stand-in for the host activity: every static method the library may call, each noting its call. */
public class Tarrowind {
    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    public static final AtomicInteger points = new AtomicInteger();
    public static final AtomicInteger callsOffMainThread = new AtomicInteger();
    public static volatile String language = "zh-TW";
    public static volatile Thread mainThread;

    static void note(String call) {
        calls.add(call);
        if (Thread.currentThread() != mainThread) callsOffMainThread.incrementAndGet();
    }

    public static void showOffer() { note("showOffer"); }
    public static void showADD() { note("showADD"); }
    public static void loadADD() { note("loadADD"); }
    public static void refalshPoint() { note("refalshPoint"); }
    public static int getPoint() { note("getPoint"); return points.get(); }
    public static String getCurrentLanguage() { note("getCurrentLanguage"); return language; }

    // The audio the phone's host plays, noted with the arguments it was given.
    public static volatile boolean musicPlaying;
    public static int effects;
    public static void audioPreloadMusic(String name) { note("audioPreloadMusic " + name); }
    public static void audioPlayMusic(String name, boolean loop) { note("audioPlayMusic " + name + " " + loop); musicPlaying = true; }
    public static void audioStopMusic(boolean release) { note("audioStopMusic " + release); musicPlaying = false; }
    public static void audioPauseMusic() { note("audioPauseMusic"); }
    public static void audioResumeMusic() { note("audioResumeMusic"); }
    public static boolean audioMusicPlaying() { note("audioMusicPlaying"); return musicPlaying; }
    public static void audioMusicVolume(float volume) { note("audioMusicVolume " + volume); }
    public static void audioEffectsVolume(float volume) { note("audioEffectsVolume " + volume); }
    public static int audioPlayEffect(String name, boolean loop) { note("audioPlayEffect " + name + " " + loop); return ++effects; }
    public static void audioStopEffect(int id) { note("audioStopEffect " + id); }
    public static void audioStopAllEffects() { note("audioStopAllEffects"); }
    public static void audioPauseAllEffects() { note("audioPauseAllEffects"); }
    public static void audioResumeAllEffects() { note("audioResumeAllEffects"); }
    public static void audioPreloadEffect(String name) { note("audioPreloadEffect " + name); }
    public static void audioUnloadEffect(String name) { note("audioUnloadEffect " + name); }
    public static void audioEnd() { note("audioEnd"); }

    public static native void paysucces(int kind);
}
