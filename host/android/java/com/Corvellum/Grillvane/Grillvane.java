package com.Corvellum.Grillvane;

import java.util.ArrayList;
import java.util.List;

/** The host's side of the game: it hears which screen the player is on. */
public class Grillvane {
    private static final List<Integer> statusCodes = new ArrayList<>();

    /** Called by the game (0..10) each time a screen is entered or a menu item asks for it. */
    public static void callBackPlayerStatus(int code) {
        synchronized (statusCodes) {
            statusCodes.add(code);
        }
    }

    /** The codes heard so far, oldest first. */
    public static List<Integer> receivedStatusCodes() {
        synchronized (statusCodes) {
            return new ArrayList<>(statusCodes);
        }
    }
}
