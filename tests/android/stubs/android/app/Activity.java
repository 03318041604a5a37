package android.app;

import android.content.Context;
import android.content.SharedPreferences;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.view.View;

import java.io.File;

/** Compile-only stand-in for the platform class of the same name. */
public abstract class Activity extends Context {
    protected void onCreate(Bundle savedInstanceState) {}
    protected void onPause() {}
    protected void onResume() {}
    protected void onDestroy() {}
    public void setContentView(View view) {}
    public final void runOnUiThread(Runnable action) {}
    @Override public AssetManager getAssets() { return null; }
    @Override public File getFilesDir() { return null; }
    @Override public SharedPreferences getSharedPreferences(String name, int mode) { return null; }
}
