import com.Corvellum.Grillvane.Grillvane;
import com.Corvellum.Grillvane.GrillvaneRenderer;
import com.Corvellum.Grillvane.GrillvaneSound;

import java.awt.image.BufferedImage;
import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * Plays the Android host against libgrillvane.so on a desktop JVM: the first surface, frames,
 * a touch through the intro, pause and resume, a recreated surface, the back key, then a shift
 * begun for its sounds. With an EGL pbuffer current (the argument "gl") the game draws with GL
 * ES 2 into it, and the picture read back must be the software renderer's (the headless
 * screenshot named by -Dgrillvane.reference); without, it draws offscreen. Exits 0 when the host
 * heard the expected screen codes and sound calls and saw the expected pictures. The argument
 * "letterbox" plays surfaces of other shapes than the game's instead, "sizes" and "glsizes" a
 * table of sizes, "density" the touch slop at the densities a phone tells, "held" a data
 * folder another copy of the game holds, and "volumes" a launch with volumes kept in the
 * preferences.
 */
public class JniHostDriver {
    static final int WIDTH = 800, HEIGHT = 480;
    static final List<String> failures = new ArrayList<>();

    /** Writes down every call the game makes of the host's sound, as a host's player would get them. */
    static class RecordingPlayer implements GrillvaneSound.Player {
        final List<String> calls = new ArrayList<>();
        int nextId = 100;

        static String name(String path) {
            return new File(path).getName() + (new File(path).isFile() ? "" : " (no such file)");
        }
        public void playMusic(String path, boolean loop) { calls.add("playMusic " + name(path) + (loop ? " loop" : " once")); }
        public void stopMusic() { calls.add("stopMusic"); }
        public void pauseMusic() { calls.add("pauseMusic"); }
        public void resumeMusic() { calls.add("resumeMusic"); }
        public int playEffect(String path) {
            calls.add("playEffect " + name(path) + " -> " + nextId);
            return nextId++;
        }
        public void stopEffect(int id) { calls.add("stopEffect " + id); }
        public void stopAllEffects() { calls.add("stopAllEffects"); }
        public void pauseAllEffects() { calls.add("pauseAllEffects"); }
        public void resumeAllEffects() { calls.add("resumeAllEffects"); }
        public void setMusicVolume(int percent) { calls.add("setMusicVolume " + percent); }
        public void setEffectsVolume(int percent) { calls.add("setEffectsVolume " + percent); }
    }

    static void frames(GrillvaneRenderer renderer, int n) {
        for (int i = 0; i < n; i++) renderer.nativeRender();
    }

    static void tap(GrillvaneRenderer renderer, float x, float y) {  // window pixels, y down
        renderer.nativeTouchesBegin(0, x, y);
        renderer.nativeTouchesEnd(0, x, y);
    }

    static void expect(String what, Object heard, Object expected) {
        if (!heard.equals(expected)) failures.add(what + ": heard " + heard + ", expected " + expected);
    }

    /** The picture in the pbuffer against the software renderer's, within the GL renderer's bounds. */
    static void comparePicture(String when, BufferedImage reference) {
        comparePicture(when, reference, new Surface(WIDTH, HEIGHT, 0, 0));
    }

    /** A surface of the host's, and where the game's picture sits on it (its top-left corner). */
    record Surface(int width, int height, int gameX, int gameY) {}

    /** Levels a band may stray from the game's edge beside it (see bandStray). */
    static final double BAND_STRAYS = 20;

    /**
     * How far a band strays from continuing the game's picture beside it, as a mean over the
     * band's lines (rows of a band beside the game, columns of one above or below it): the
     * colour in the middle of the band's line against the mean of the game's outermost pixels
     * within ten design points of that line (0 to 255). The bands continue the backdrop's
     * edge in blended stops of 20 points: a few levels off it, a dozen beside a checkered
     * floor; black bands beside the lit opening view stray by over a hundred.
     */
    static double bandStray(byte[] shown, Surface surface, int gameW, int gameH, boolean beside, boolean first) {
        int lines = beside ? gameH : gameW, half = Math.round(10f * gameW / WIDTH);
        int middle = beside ? (first ? surface.gameX() / 2 : (surface.gameX() + gameW + surface.width()) / 2)
                            : (first ? surface.gameY() / 2 : (surface.gameY() + gameH + surface.height()) / 2);
        int edge = beside ? (first ? surface.gameX() : surface.gameX() + gameW - 1)
                          : (first ? surface.gameY() : surface.gameY() + gameH - 1);
        int start = beside ? surface.gameY() : surface.gameX();
        double sum = 0;
        for (int i = 0; i < lines; i++) {
            int from = Math.max(0, i - half), to = Math.min(lines, i + half + 1);
            double off = 0;
            for (int c = 0; c < 3; c++) {
                double mean = 0;
                for (int j = from; j < to; j++) mean += channel(shown, surface, beside, start + j, edge, c);
                off += Math.abs(channel(shown, surface, beside, start + i, middle, c) - mean / (to - from));
            }
            sum += off / 3;
        }
        return lines > 0 ? sum / lines : 0;
    }

    static int channel(byte[] shown, Surface surface, boolean beside, int along, int across, int c) {
        int x = beside ? across : along, y = beside ? along : across;
        return shown[(y * surface.width() + x) * 4 + c] & 0xff;
    }

    /**
     * The picture in a pbuffer of that surface: the software renderer's where the game sits,
     * within the GL renderer's bounds, and on the bands around it the screen's backdrop going
     * on from the game's edges.
     */
    static void comparePicture(String when, BufferedImage reference, Surface surface) {
        byte[] shown = EglPbuffer.readPixels(surface.width(), surface.height());
        int gameW = reference.getWidth(), gameH = reference.getHeight();
        boolean beside = surface.gameX() > 0, above = surface.gameY() > 0;
        for (boolean first : new boolean[] {true, false}) {
            if (!beside && !above) break;
            double stray = bandStray(shown, surface, gameW, gameH, beside, first);
            String band = beside ? (first ? "left" : "right") : (first ? "top" : "bottom");
            System.out.printf("%s: the %s band strays %.1f levels from the game's edge%n", when, band, stray);
            if (stray > BAND_STRAYS) failures.add(when + ": the " + band + " band strays " + stray + " levels from the game's edge");
        }
        double squares = 0;
        long far = 0;
        for (int y = 0; y < gameH; y++) {
            for (int x = 0; x < gameW; x++) {
                int rgb = reference.getRGB(x, y);
                int at = ((y + surface.gameY()) * surface.width() + x + surface.gameX()) * 4;
                int worst = 0;
                for (int c = 0; c < 3; c++) {
                    int want = (rgb >> (16 - 8 * c)) & 0xff;
                    int got = shown[at + c] & 0xff;
                    int off = Math.abs(want - got);
                    worst = Math.max(worst, off);
                    squares += (double) off * off;
                }
                if (worst > 51) far++;
            }
        }
        double mse = squares / ((double) gameW * gameH * 3.0);
        double psnr = mse == 0 ? Double.POSITIVE_INFINITY : 10 * Math.log10(255.0 * 255.0 / mse);
        System.out.printf("%s: PSNR %.1f dB, %d pixels off by more than 20 %%%n", when, psnr, far);
        if (psnr < 35 || far > (long) gameW * gameH / 1000)
            failures.add(when + ": the GL picture is not the software renderer's (PSNR " + psnr + ", " + far + " pixels far off)");
    }

    /**
     * The volumes the player keeps in the preferences (the script writes 40 % music and 0 %
     * effects) reach the host's player at launch, before the music starts; a player installed
     * later is told them at once.
     */
    static void volumes() {
        RecordingPlayer player = new RecordingPlayer();
        GrillvaneSound.setPlayer(player);
        GrillvaneRenderer renderer = new GrillvaneRenderer();
        renderer.nativeInit(WIDTH, HEIGHT);
        frames(renderer, 5);
        expect("sound at launch", player.calls,
                Arrays.asList("setMusicVolume 40", "setEffectsVolume 0", "playMusic bkMusic.mp3 loop"));
        RecordingPlayer later = new RecordingPlayer();
        GrillvaneSound.setPlayer(later);
        expect("a player installed later", later.calls, Arrays.asList("setMusicVolume 40", "setEffectsVolume 0"));
        if (!failures.isEmpty()) {
            for (String failure : failures) System.out.println("FAIL: " + failure);
            System.exit(1);
        }
        System.out.println("OK: the player heard the kept volumes");
        System.exit(0);
    }

    /**
     * Surfaces of the sizes given as "WxH" arguments, one after another (as a host recreates its
     * surface), each with frames and a touch, then the first size again. Whether each is drawn
     * or refused is read from the log by the script. With "glsizes" an EGL pbuffer context is
     * current throughout, so the game draws with GL ES 2 at each size it takes.
     */
    static void sizes(String[] args) {
        if (args[0].equals("glsizes") && !EglPbuffer.makeCurrent(WIDTH, HEIGHT)) {
            System.out.println("FAIL: no EGL pbuffer context");
            System.exit(1);
        }
        GrillvaneRenderer renderer = new GrillvaneRenderer();
        renderer.nativeInit(WIDTH, HEIGHT);
        frames(renderer, 5);
        for (int i = 1; i < args.length; i++) {
            String[] size = args[i].split("x");
            int width = Integer.parseInt(size[0]), height = Integer.parseInt(size[1]);
            renderer.nativeInit(width, height);
            frames(renderer, 3);
            tap(renderer, width / 2f, height / 2f);
            frames(renderer, 3);
        }
        renderer.nativeInit(WIDTH, HEIGHT);
        frames(renderer, 5);
        System.out.println("OK: " + (args.length - 1) + " surface sizes set up and drawn or refused");
        System.exit(0);
    }

    /**
     * Surfaces not of the game's shape, through GL pbuffers of their sizes (a phone's wide
     * screen, a tablet's squarer one): the game drawn at the surface's own pixels between bands
     * that go on from the screen's backdrop, as the headless runner draws it at that scale; a tap on a band reaching nothing,
     * and a tap on the game landing where the same point of the game's picture is.
     */
    static void letterbox() throws Exception {
        BufferedImage once = ImageIO.read(new File(System.getProperty("grillvane.reference")));
        BufferedImage twice = ImageIO.read(new File(System.getProperty("grillvane.reference2")));
        GrillvaneRenderer renderer = new GrillvaneRenderer();

        // Twice as wide as the game: 400 pixels of band each side, the game at its design size.
        Surface wide = new Surface(1600, 480, 400, 0);
        if (!EglPbuffer.makeCurrent(wide.width(), wide.height())) {
            System.out.println("FAIL: no EGL pbuffer context");
            System.exit(1);
        }
        renderer.nativeInit(wide.width(), wide.height());  // first launch: the intro waits for a touch
        frames(renderer, 5);
        tap(renderer, 200f, 240f);  // the left band
        frames(renderer, 90);
        expect("a tap on the band beside the intro", Grillvane.receivedStatusCodes(), List.of());
        tap(renderer, 800f, 240f);  // the middle of the game
        frames(renderer, 90);
        expect("a tap on the intro", Grillvane.receivedStatusCodes(), List.of(1));
        comparePicture("opening view between bands beside it", once, wide);
        // Where the start button would be were the picture stretched over the whole surface: a band.
        tap(renderer, 2 * 690f, 120f);
        frames(renderer, 40);
        expect("a tap on the band", Grillvane.receivedStatusCodes(), List.of(1));
        tap(renderer, wide.gameX() + 690f, 120f);  // the start button
        frames(renderer, 40);
        expect("a tap on the start button", Grillvane.receivedStatusCodes(), List.of(1, 4));
        renderer.nativeKeyBack();
        frames(renderer, 40);

        // A squarer surface at twice the pixels: bands above and below, the art of scale 2.
        Surface tall = new Surface(1600, 1200, 0, 120);
        EglPbuffer.release();
        if (!EglPbuffer.makeCurrent(tall.width(), tall.height())) failures.add("no second EGL pbuffer");
        renderer.nativeInit(tall.width(), tall.height());
        frames(renderer, 5);
        comparePicture("opening view at twice its size between bands above and below", twice, tall);
        List<Integer> before = new ArrayList<>(Grillvane.receivedStatusCodes());
        tap(renderer, tall.gameX() + 2 * 690f, 60f);  // the band above, over the start button
        frames(renderer, 40);
        expect("a tap on the band above", Grillvane.receivedStatusCodes(), before);
        tap(renderer, tall.gameX() + 2 * 690f, tall.gameY() + 2 * 120f);  // the start button
        frames(renderer, 40);
        before.add(4);
        expect("a tap on the start button at twice its size", Grillvane.receivedStatusCodes(), before);

        EglPbuffer.release();
        if (!failures.isEmpty()) {
            for (String failure : failures) System.out.println("FAIL: " + failure);
            System.exit(1);
        }
        System.out.println("OK: the game letterboxed on surfaces of other shapes, heard " + Grillvane.receivedStatusCodes());
        System.exit(0);
    }

    /** A phone's surface of 2340 x 1080: the game 1800 x 1080 (2.25 pixels a design point) at x 270. */
    static final float PHONE_SCALE = 2.25f, PHONE_LEFT = 270f, PHONE_HEIGHT = 1080f;

    static void tapDesign(GrillvaneRenderer renderer, float x, float y) {
        tap(renderer, PHONE_LEFT + PHONE_SCALE * x, PHONE_HEIGHT - PHONE_SCALE * y);
    }

    /**
     * The screen's density as the phone tells it (DisplayMetrics.xdpi and ydpi) sets the touch
     * slop: 7 mm at the device's size, each box's slop capped at half the gap to the box nearest
     * it. The mode view's return button (design box 20..110 x 20..80) has no box nearer than 65
     * points, so a tap above it reaches it when the slop, in design points, is at least as far:
     * 7 mm is 51 points at 420 dpi (capped at 32), 19.6 at 160 dpi, 11.8 at the 96 dpi the game
     * takes until told. Each reach is heard as the opening view's code 1.
     */
    static void density() {
        GrillvaneRenderer renderer = new GrillvaneRenderer();
        renderer.nativeSetDensity(409.4f, 430.6f);  // told before the surface, as from onCreate
        renderer.nativeInit(2340, 1080);
        frames(renderer, 5);
        tapDesign(renderer, 400f, 240f);  // the intro
        frames(renderer, 90);
        record Reach(String what, boolean tell, float dpiX, float dpiY, float above, boolean reaches) {}
        Reach[] reaches = {
            new Reach("20 points above it at 420 dpi, told before the surface", false, 0, 0, 20f, true),
            new Reach("20 points above it at 160 dpi", true, 160f, 160f, 20f, false),
            new Reach("15 points above it at 160 dpi", true, 160f, 160f, 15f, true),
            new Reach("15 points above it when told no density after 160 dpi", true, 0f, Float.NaN, 15f, true),
            new Reach("34 points above it at 420 dpi, past its cap", true, 420f, 420f, 34f, false),
        };
        for (Reach reach : reaches) {
            if (reach.tell()) renderer.nativeSetDensity(reach.dpiX(), reach.dpiY());
            List<Integer> before = new ArrayList<>(Grillvane.receivedStatusCodes());
            tapDesign(renderer, 690f, 360f);  // start: the mode view
            frames(renderer, 40);
            before.add(4);
            tapDesign(renderer, 65f, 80f + reach.above());
            frames(renderer, 40);
            if (reach.reaches()) before.add(1);
            expect("a tap " + reach.what(), Grillvane.receivedStatusCodes(), before);
            if (!reach.reaches()) {
                renderer.nativeKeyBack();  // back to the opening view for the next
                frames(renderer, 40);
            }
        }
        if (!failures.isEmpty()) {
            for (String failure : failures) System.out.println("FAIL: " + failure);
            System.exit(1);
        }
        System.out.println("OK: the touch slop follows the density told, heard " + Grillvane.receivedStatusCodes());
        System.exit(0);
    }

    /**
     * The data folder is held by another copy of the game (the script's headless runner, whose
     * process id -Dgrillvane.holder names): no game starts, the host is told why once for each
     * surface set up, and every other entry does nothing.
     */
    static void held() {
        GrillvaneRenderer renderer = new GrillvaneRenderer();
        renderer.nativeInit(WIDTH, HEIGHT);
        frames(renderer, 5);
        tap(renderer, 400f, 240f);
        renderer.nativeKeyBack();
        renderer.nativeOnPause();
        renderer.nativeOnResume();
        frames(renderer, 5);
        renderer.nativeInit(WIDTH, HEIGHT);  // a later surface tries again
        frames(renderer, 5);
        List<String> told = Grillvane.receivedNotStarted();
        expect("starts refused", told.size(), 2);
        String says = "are open in another copy of the game (process " + System.getProperty("grillvane.holder") + ", grillvane)";
        for (String message : told)
            if (!message.contains(says)) failures.add("the host was told \"" + message + "\", not that the books " + says);
        expect("screen codes", Grillvane.receivedStatusCodes(), List.of());
        if (!failures.isEmpty()) {
            for (String failure : failures) System.out.println("FAIL: " + failure);
            System.exit(1);
        }
        System.out.println("OK: no game started, the host told: " + told.get(0));
        System.exit(0);
    }

    public static void main(String[] args) throws Exception {
        if (args.length > 0 && (args[0].equals("sizes") || args[0].equals("glsizes"))) sizes(args);
        if (args.length > 0 && args[0].equals("held")) held();
        if (args.length > 0 && args[0].equals("letterbox")) letterbox();
        if (args.length > 0 && args[0].equals("volumes")) volumes();
        if (args.length > 0 && args[0].equals("density")) density();
        boolean gl = args.length > 0 && args[0].equals("gl");
        BufferedImage reference = null;
        if (gl) {
            reference = ImageIO.read(new File(System.getProperty("grillvane.reference")));
            if (!EglPbuffer.makeCurrent(WIDTH, HEIGHT)) {
                System.out.println("FAIL: no EGL pbuffer context");
                System.exit(1);
            }
        }
        RecordingPlayer player = new RecordingPlayer();
        GrillvaneSound.setPlayer(player);

        GrillvaneRenderer renderer = new GrillvaneRenderer();
        renderer.nativeInit(WIDTH, HEIGHT);  // first launch: the intro waits for a touch
        frames(renderer, 5);
        tap(renderer, 400f, 240f);
        frames(renderer, 90);  // the 1 s shrink-grow into the opening view
        if (gl) comparePicture("opening view", reference);

        renderer.nativeOnPause();
        frames(renderer, 5);
        renderer.nativeOnResume();
        if (gl && !EglPbuffer.replaceContext()) failures.add("no second EGL context");
        renderer.nativeInit(WIDTH, HEIGHT);  // the surface was lost and set up again
        frames(renderer, 5);
        if (gl) comparePicture("opening view on a new surface", reference);

        renderer.nativeKeyBack();
        frames(renderer, 2);
        expect("screen codes", Grillvane.receivedStatusCodes(), Arrays.asList(1, 0));  // opening view, back key
        expect("sound on the opening view", player.calls, Arrays.asList(
                "playMusic bkMusic.mp3 loop", "pauseMusic", "pauseAllEffects", "resumeMusic", "resumeAllEffects"));

        // A shift: its start, the first customer walking in, then the back key's pause menu.
        player.calls.clear();
        tap(renderer, 690f, 120f);  // start
        frames(renderer, 40);
        tap(renderer, 400f, 203f);  // continuous mode
        frames(renderer, 40);
        tap(renderer, 400f, 379f);  // hard
        frames(renderer, 40);
        renderer.nativeKeyBack();
        frames(renderer, 2);
        expect("sound of a shift", player.calls, Arrays.asList(
                "playEffect customerComeIn.mp3 -> 100", "playMusic gameStart.mp3 once", "stopAllEffects"));

        if (gl) EglPbuffer.release();
        if (!failures.isEmpty()) {
            for (String failure : failures) System.out.println("FAIL: " + failure);
            System.exit(1);
        }
        System.out.println("OK: host heard " + Grillvane.receivedStatusCodes() + " and the sound calls it expected");
        System.exit(0);
    }
}
