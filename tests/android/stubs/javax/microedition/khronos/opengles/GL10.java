package javax.microedition.khronos.opengles;

/** Compile-only stand-in for the platform interface of the same name. */
public interface GL10 {}
