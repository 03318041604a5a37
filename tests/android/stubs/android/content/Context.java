package android.content;

import android.content.res.AssetManager;

import java.io.File;

/** Compile-only stand-in for the platform class of the same name. */
public abstract class Context {
    public static final int MODE_PRIVATE = 0;

    public abstract AssetManager getAssets();
    public abstract File getFilesDir();
    public abstract SharedPreferences getSharedPreferences(String name, int mode);
}
