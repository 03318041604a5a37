package com.obel.quillmarsh;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.SharedPreferences;
import android.os.Bundle;
import android.util.Log;
import android.widget.Toast;

import java.util.Locale;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The game's activity: a GL view that runs the native library, and the static methods the
 * library calls (offer wall, advertisements, reward points, device language). The library
 * calls them on its GL thread; anything shown goes through the UI thread.
 */
public class Tarrowind extends Activity {
    private static final String TAG = "Tarrowind";
    private static final String PREFS = "host";
    private static final String POINTS = "points";
    /** Points one finished offer of the stand-in wall grants. */
    private static final int POINTS_PER_OFFER = 50;

    private static volatile Tarrowind current;
    private static final AtomicInteger points = new AtomicInteger();
    private static final AtomicBoolean advertLoaded = new AtomicBoolean();

    private static volatile TarrowindAudio audio;
    private TarrowindView view;

    static {
        System.loadLibrary("tarrowind");
    }

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        current = this;
        points.set(prefs().getInt(POINTS, 0));
        if (audio == null) audio = new TarrowindAudio(getAssets());
        view = new TarrowindView(this, getAssets(), getFilesDir().getAbsolutePath());
        setContentView(view);
        view.requestFocus();
    }

    @Override
    protected void onPause() {
        view.pauseGame();
        TarrowindAudio sound = audio;
        if (sound != null) sound.hostPaused();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        TarrowindAudio sound = audio;
        if (sound != null) sound.hostResumed();
        view.resumeGame();
    }

    @Override
    protected void onDestroy() {
        if (current == this) current = null;
        super.onDestroy();
    }

    private SharedPreferences prefs() {
        return getSharedPreferences(PREFS, MODE_PRIVATE);
    }

    // The offer wall stand-in: finishing the offer adds points to the running total, saved
    // before the library hears of it, so a kill in between loses nothing.
    private void openOfferWall() {
        new AlertDialog.Builder(this)
                .setTitle("Free diamonds")
                .setMessage("Finish this offer to earn " + POINTS_PER_OFFER + " points.")
                .setPositiveButton("Finish offer", (dialog, which) -> grantPoints(POINTS_PER_OFFER))
                .setNegativeButton("Not now", null)
                .show();
    }

    private void grantPoints(int earned) {
        int total = points.addAndGet(earned);
        prefs().edit().putInt(POINTS, total).commit();
        paysucces(1);
    }

    /** Called by the library: opens the offer wall. */
    public static void showOffer() {
        Tarrowind activity = current;
        if (activity != null) activity.runOnUiThread(activity::openOfferWall);
    }

    /** Called by the library: shows the advertisement loaded before, if any. */
    public static void showADD() {
        Tarrowind activity = current;
        if (activity == null || !advertLoaded.getAndSet(false)) return;
        activity.runOnUiThread(() -> Toast.makeText(activity, "Advertisement", Toast.LENGTH_SHORT).show());
    }

    /** Called by the library: gets an advertisement ready. */
    public static void loadADD() {
        advertLoaded.set(true);
    }

    /** Called by the library before it asks for the points: re-reads the saved total. */
    public static void refalshPoint() {
        Tarrowind activity = current;
        if (activity != null) points.set(activity.prefs().getInt(POINTS, points.get()));
    }

    /** Called by the library: every reward point earned so far. */
    public static int getPoint() {
        return points.get();
    }

    /** Called by the library: the device language, such as "zh-CN" or "en-GB". */
    public static String getCurrentLanguage() {
        Locale locale = Locale.getDefault();
        String language = locale.getLanguage();
        if ("zh".equals(language) && "Hant".equals(locale.getScript())) return "zh-TW";
        String country = locale.getCountry();
        Log.i(TAG, "language " + language + "-" + country);
        return country.isEmpty() ? language : language + "-" + country;
    }

    // Called by the library's audio engine on its GL thread, with full sound names (an asset, or a
    // file when absolute). Before the activity made the player, or after audioEnd, nothing plays.
    public static void audioPreloadMusic(String name) {
        TarrowindAudio sound = audio;
        if (sound != null) sound.preloadMusic(name);
    }

    public static void audioPlayMusic(String name, boolean loop) {
        TarrowindAudio sound = audio;
        if (sound != null) sound.playMusic(name, loop);
    }

    public static void audioStopMusic(boolean release) {
        TarrowindAudio sound = audio;
        if (sound != null) sound.stopMusic(release);
    }

    public static void audioPauseMusic() {
        TarrowindAudio sound = audio;
        if (sound != null) sound.pauseMusic();
    }

    public static void audioResumeMusic() {
        TarrowindAudio sound = audio;
        if (sound != null) sound.resumeMusic();
    }

    public static boolean audioMusicPlaying() {
        TarrowindAudio sound = audio;
        return sound != null && sound.musicPlaying();
    }

    public static void audioMusicVolume(float volume) {
        TarrowindAudio sound = audio;
        if (sound != null) sound.setMusicVolume(volume);
    }

    public static void audioEffectsVolume(float volume) {
        TarrowindAudio sound = audio;
        if (sound != null) sound.setEffectsVolume(volume);
    }

    /** The id of this one playing, 0 when it cannot play. */
    public static int audioPlayEffect(String name, boolean loop) {
        TarrowindAudio sound = audio;
        return sound == null ? 0 : sound.playEffect(name, loop);
    }

    public static void audioStopEffect(int id) {
        TarrowindAudio sound = audio;
        if (sound != null) sound.stopEffect(id);
    }

    public static void audioStopAllEffects() {
        TarrowindAudio sound = audio;
        if (sound != null) sound.stopAllEffects();
    }

    public static void audioPauseAllEffects() {
        TarrowindAudio sound = audio;
        if (sound != null) sound.pauseAllEffects();
    }

    public static void audioResumeAllEffects() {
        TarrowindAudio sound = audio;
        if (sound != null) sound.resumeAllEffects();
    }

    public static void audioPreloadEffect(String name) {
        TarrowindAudio sound = audio;
        if (sound != null) sound.preloadEffect(name);
    }

    public static void audioUnloadEffect(String name) {
        TarrowindAudio sound = audio;
        if (sound != null) sound.unloadEffect(name);
    }

    public static void audioEnd() {
        TarrowindAudio sound = audio;
        audio = null;
        if (sound != null) sound.end();
    }

    /** A payment (here: a finished offer) went through; the library converts the points. */
    public static native void paysucces(int kind);

    // The view's renderer calls these on the GL thread.
    static native void nativeSurfaceCreated(android.content.res.AssetManager assets, String filesDir);
    static native void nativeSurfaceChanged(int width, int height);
    static native void nativeFrame();
    static native void nativeTouches(int phase, int[] ids, float[] xs, float[] ys);
    static native void nativeBackKey();
    static native void nativePause();
    static native void nativeResume();
}
