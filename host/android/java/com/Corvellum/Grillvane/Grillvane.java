package com.Corvellum.Grillvane;

import java.util.ArrayList;
import java.util.List;

/** The host's side of the game: it hears which screen the player is on. */
public class Grillvane {
    private static final List<Integer> statusCodes = new ArrayList<>();
    private static final List<String> notStarted = new ArrayList<>();

    /** Called by the game (0..10) each time a screen is entered or a menu item asks for it. */
    public static void callBackPlayerStatus(int code) {
        synchronized (statusCodes) {
            statusCodes.add(code);
        }
    }

    /**
     * Called instead of any screen when the game cannot start on its data folder (another copy
     * of the game plays on it, or the folder cannot be used): nothing was started or changed.
     * The message says so in plain words for the player; a host shows it and ends the activity.
     * A later surface tries again.
     */
    public static void callBackNotStarted(String message) {
        synchronized (notStarted) {
            notStarted.add(message);
        }
    }

    /** The codes heard so far, oldest first. */
    public static List<Integer> receivedStatusCodes() {
        synchronized (statusCodes) {
            return new ArrayList<>(statusCodes);
        }
    }

    /** The messages of the starts refused so far, oldest first. */
    public static List<String> receivedNotStarted() {
        synchronized (notStarted) {
            return new ArrayList<>(notStarted);
        }
    }
}
