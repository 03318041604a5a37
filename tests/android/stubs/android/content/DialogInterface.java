package android.content;

/** Compile-only stand-in for the platform interface of the same name. */
public interface DialogInterface {
    interface OnClickListener {
        void onClick(DialogInterface dialog, int which);
    }
}
