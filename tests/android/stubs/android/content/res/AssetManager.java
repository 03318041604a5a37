package android.content.res;

/** Compile-only stand-in for the platform class of the same name. */
public final class AssetManager {}
