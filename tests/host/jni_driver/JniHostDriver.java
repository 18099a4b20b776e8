import com.Corvellum.Grillvane.Grillvane;
import com.Corvellum.Grillvane.GrillvaneRenderer;

import java.util.Arrays;
import java.util.List;

/**
 * Plays the Android host against libgrillvane.so on a desktop JVM: the first surface, frames,
 * a touch through the intro, pause and resume, a recreated surface and the back key. Exits 0
 * when the game told the host exactly the expected screen codes.
 */
public class JniHostDriver {
    private static void frames(GrillvaneRenderer renderer, int n) {
        for (int i = 0; i < n; i++) renderer.nativeRender();
    }

    public static void main(String[] args) {
        GrillvaneRenderer renderer = new GrillvaneRenderer();
        renderer.nativeInit(800, 480);  // first launch: the intro waits for a touch
        frames(renderer, 5);

        renderer.nativeTouchesBegin(0, 400f, 240f);
        renderer.nativeTouchesEnd(0, 400f, 240f);
        frames(renderer, 90);  // the 1 s shrink-grow into the opening view

        renderer.nativeOnPause();
        frames(renderer, 5);
        renderer.nativeOnResume();
        renderer.nativeInit(800, 480);  // the surface was lost and set up again
        frames(renderer, 5);

        renderer.nativeKeyBack();
        frames(renderer, 2);

        List<Integer> expected = Arrays.asList(1, 0);  // opening view entered, back key there
        List<Integer> heard = Grillvane.receivedStatusCodes();
        if (!heard.equals(expected)) {
            System.out.println("FAIL: host heard " + heard + ", expected " + expected);
            System.exit(1);
        }
        System.out.println("OK: host heard " + heard);
        System.exit(0);
    }
}
