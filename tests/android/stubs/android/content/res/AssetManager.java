package android.content.res;

import java.io.IOException;

/** Compile-only stand-in for the platform class of the same name. */
public final class AssetManager {
    public AssetFileDescriptor openFd(String fileName) throws IOException { return null; }
}
