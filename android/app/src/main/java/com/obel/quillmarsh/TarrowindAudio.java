package com.obel.quillmarsh;

import android.content.res.AssetFileDescriptor;
import android.content.res.AssetManager;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;

import java.io.IOException;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The game's sound: effects through a SoundPool, music through one MediaPlayer. Names are the
 * library's full names: a package asset, or a file when they start with '/'. Effects load in the
 * background, so a play asked for before its sound is ready starts once it is. The library calls
 * from its GL thread; the pool reports loads on another, hence the lock.
 */
final class TarrowindAudio {
    private static final String TAG = "Tarrowind";
    private static final int MAX_STREAMS = 16;

    private final AssetManager assets;
    private final SoundPool pool;
    private final Map<String, Integer> sounds = new HashMap<>(); // name -> pool sound id
    private final Set<Integer> ready = new HashSet<>();
    private final Map<Integer, List<int[]>> waiting = new HashMap<>(); // sound id -> {play id, loop}
    private final Map<Integer, Integer> streams = new HashMap<>(); // play id -> pool stream id
    private int plays;
    private float effectsVolume = 1f;

    private MediaPlayer music;
    private String musicName;
    private boolean musicLoops;
    private boolean musicPaused;
    private float musicVolume = 1f;

    TarrowindAudio(AssetManager assets) {
        this.assets = assets;
        AudioAttributes game = new AudioAttributes.Builder()
                .setUsage(AudioAttributes.USAGE_GAME)
                .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
                .build();
        pool = new SoundPool.Builder().setMaxStreams(MAX_STREAMS).setAudioAttributes(game).build();
        pool.setOnLoadCompleteListener((loaded, soundId, status) -> soundLoaded(soundId, status == 0));
    }

    private synchronized void soundLoaded(int soundId, boolean ok) {
        List<int[]> plays = waiting.remove(soundId);
        if (!ok) {
            Log.w(TAG, "a sound did not load");
            return;
        }
        ready.add(soundId);
        if (plays != null)
            for (int[] play : plays) start(play[0], soundId, play[1] != 0);
    }

    private void start(int playId, int soundId, boolean loop) {
        int stream = pool.play(soundId, effectsVolume, effectsVolume, 1, loop ? -1 : 0, 1f);
        if (stream != 0) streams.put(playId, stream);
    }

    /** The pool's id of the sound, loading it the first time; 0 when it cannot be read. */
    private int sound(String name) {
        Integer known = sounds.get(name);
        if (known != null) return known;
        int id = 0;
        try {
            if (name.startsWith("/")) {
                id = pool.load(name, 1);
            } else {
                try (AssetFileDescriptor fd = assets.openFd(name)) {
                    id = pool.load(fd, 1);
                }
            }
        } catch (IOException e) {
            Log.w(TAG, "sound " + name + " cannot be opened: " + e.getMessage());
        }
        if (id != 0) sounds.put(name, id);
        return id;
    }

    synchronized void preloadEffect(String name) {
        sound(name);
    }

    synchronized int playEffect(String name, boolean loop) {
        int soundId = sound(name);
        if (soundId == 0) return 0;
        int playId = ++plays;
        if (ready.contains(soundId))
            start(playId, soundId, loop);
        else
            waiting.computeIfAbsent(soundId, k -> new ArrayList<>()).add(new int[] {playId, loop ? 1 : 0});
        return playId;
    }

    synchronized void stopEffect(int playId) {
        Integer stream = streams.remove(playId);
        if (stream != null) pool.stop(stream);
        for (List<int[]> plays : waiting.values()) plays.removeIf(play -> play[0] == playId);
    }

    synchronized void stopAllEffects() {
        for (int stream : streams.values()) pool.stop(stream);
        streams.clear();
        waiting.clear();
    }

    synchronized void pauseAllEffects() {
        pool.autoPause();
    }

    synchronized void resumeAllEffects() {
        pool.autoResume();
    }

    synchronized void unloadEffect(String name) {
        Integer soundId = sounds.remove(name);
        if (soundId == null) return;
        ready.remove(soundId);
        waiting.remove(soundId);
        pool.unload(soundId);
    }

    synchronized void setEffectsVolume(float volume) {
        effectsVolume = volume;
        for (int stream : streams.values()) pool.setVolume(stream, volume, volume);
    }

    /** Makes the player ready for the track, so playing it starts at once. */
    synchronized void preloadMusic(String name) {
        if (name.equals(musicName) && music != null) return;
        openMusic(name);
    }

    private void openMusic(String name) {
        releaseMusic();
        MediaPlayer player = new MediaPlayer();
        try {
            if (name.startsWith("/")) {
                player.setDataSource(name);
            } else {
                try (AssetFileDescriptor fd = assets.openFd(name)) {
                    player.setDataSource(fd.getFileDescriptor(), fd.getStartOffset(), fd.getLength());
                }
            }
            player.prepare();
        } catch (IOException | IllegalStateException e) {
            Log.w(TAG, "music " + name + " cannot be played: " + e.getMessage());
            player.release();
            return;
        }
        player.setVolume(musicVolume, musicVolume);
        music = player;
        musicName = name;
    }

    private void releaseMusic() {
        if (music != null) music.release();
        music = null;
        musicName = null;
        musicPaused = false;
    }

    synchronized void playMusic(String name, boolean loop) {
        if (!name.equals(musicName) || music == null) openMusic(name);
        else if (music.isPlaying() || musicPaused) music.seekTo(0);
        if (music == null) return;
        musicLoops = loop;
        musicPaused = false;
        music.setLooping(loop);
        music.start();
    }

    synchronized void stopMusic(boolean release) {
        if (music == null) return;
        if (release) {
            releaseMusic();
            return;
        }
        // Stopped but kept: the next play of the same track starts from its beginning.
        music.pause();
        music.seekTo(0);
        musicPaused = false;
    }

    synchronized void pauseMusic() {
        if (music != null && music.isPlaying()) {
            music.pause();
            musicPaused = true;
        }
    }

    synchronized void resumeMusic() {
        if (music != null && musicPaused) {
            music.setLooping(musicLoops);
            music.start();
            musicPaused = false;
        }
    }

    synchronized boolean musicPlaying() {
        return music != null && music.isPlaying();
    }

    synchronized void setMusicVolume(float volume) {
        musicVolume = volume;
        if (music != null) music.setVolume(volume, volume);
    }

    private boolean musicHeldByHost;

    /** The app went to the background: nothing plays until it is back. */
    synchronized void hostPaused() {
        pool.autoPause();
        musicHeldByHost = music != null && music.isPlaying();
        if (musicHeldByHost) music.pause();
    }

    synchronized void hostResumed() {
        pool.autoResume();
        if (musicHeldByHost && music != null) music.start();
        musicHeldByHost = false;
    }

    /** Frees every sound and the player; the game is silent afterwards. */
    synchronized void end() {
        releaseMusic();
        streams.clear();
        waiting.clear();
        ready.clear();
        sounds.clear();
        pool.release();
    }
}
