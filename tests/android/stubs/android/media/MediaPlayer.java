package android.media;

import java.io.FileDescriptor;
import java.io.IOException;

/** Compile-only stand-in for the platform class of the same name. */
public class MediaPlayer {
    public void setDataSource(String path) throws IOException {}
    public void setDataSource(FileDescriptor fd, long offset, long length) throws IOException {}
    public void prepare() throws IOException {}
    public void start() {}
    public void pause() {}
    public void seekTo(int msec) {}
    public void setLooping(boolean looping) {}
    public void setVolume(float leftVolume, float rightVolume) {}
    public boolean isPlaying() { return false; }
    public void release() {}
}
