package android.os;

/** Compile-only stand-in for the platform class of the same name. */
public class Bundle {}
