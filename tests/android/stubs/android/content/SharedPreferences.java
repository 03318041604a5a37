package android.content;

/** Compile-only stand-in for the platform interface of the same name. */
public interface SharedPreferences {
    int getInt(String key, int defValue);
    Editor edit();

    interface Editor {
        Editor putInt(String key, int value);
        boolean commit();
    }
}
