package javax.microedition.khronos.egl;

/** Compile-only stand-in for the platform class of the same name. */
public abstract class EGLConfig {}
