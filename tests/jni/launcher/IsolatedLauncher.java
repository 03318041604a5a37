import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Runs a main class from its own class loader, as a phone loads an app: the system's class
 * loader cannot see the app's classes, so only lookups made through the app's loader find them.
 * Usage: IsolatedLauncher CLASS_DIRS(colon separated) MAIN_CLASS ARGS...
 */
public final class IsolatedLauncher {
    public static void main(String[] args) throws Exception {
        List<URL> urls = new ArrayList<>();
        for (String dir : args[0].split(":")) urls.add(Path.of(dir).toUri().toURL());
        try (URLClassLoader app = new URLClassLoader(urls.toArray(new URL[0]), ClassLoader.getPlatformClassLoader())) {
            Thread.currentThread().setContextClassLoader(app);
            Method main = app.loadClass(args[1]).getMethod("main", String[].class);
            main.invoke(null, (Object) Arrays.copyOfRange(args, 2, args.length));
        }
    }

    private IsolatedLauncher() {}
}
