package com.Corvellum.Grillvane;

/**
 * The game's sound on the phone. The native library calls these static methods from the
 * rendering thread; they hand each call to the player the host installed (on a device, one
 * over Android's media classes: see host/android/README.md). With no player installed the
 * game is silent and effects still get ids.
 */
public class GrillvaneSound {
    /** What a host implements to make the game's sound. Paths are files on disk. */
    public interface Player {
        void playMusic(String path, boolean loop);
        void stopMusic();
        void pauseMusic();
        void resumeMusic();
        /** Starts an effect once; the id (> 0) names it to stopEffect, 0 when it cannot play. */
        int playEffect(String path);
        void stopEffect(int id);
        void stopAllEffects();
        void pauseAllEffects();
        void resumeAllEffects();
    }

    private static Player player;
    private static int silentIds;

    public static synchronized void setPlayer(Player p) {
        player = p;
    }

    public static synchronized void playMusic(String path, boolean loop) {
        if (player != null) player.playMusic(path, loop);
    }

    public static synchronized void stopMusic() {
        if (player != null) player.stopMusic();
    }

    public static synchronized void pauseMusic() {
        if (player != null) player.pauseMusic();
    }

    public static synchronized void resumeMusic() {
        if (player != null) player.resumeMusic();
    }

    public static synchronized int playEffect(String path) {
        if (player != null) return player.playEffect(path);
        return ++silentIds;
    }

    public static synchronized void stopEffect(int id) {
        if (player != null) player.stopEffect(id);
    }

    public static synchronized void stopAllEffects() {
        if (player != null) player.stopAllEffects();
    }

    public static synchronized void pauseAllEffects() {
        if (player != null) player.pauseAllEffects();
    }

    public static synchronized void resumeAllEffects() {
        if (player != null) player.resumeAllEffects();
    }
}
