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
        /** How loud the music (the piece playing and the later ones) plays, 0 to 100. */
        default void setMusicVolume(int percent) {}
        /** How loud the effects (those playing and the later ones) play, 0 to 100. */
        default void setEffectsVolume(int percent) {}
    }

    private static final int FULL_VOLUME = 100;
    private static Player player;
    private static int silentIds;
    private static int musicVolume = FULL_VOLUME;
    private static int effectsVolume = FULL_VOLUME;

    /** A player installed after the game set its volumes is told them at once. */
    public static synchronized void setPlayer(Player p) {
        player = p;
        if (player == null) return;
        if (musicVolume != FULL_VOLUME) player.setMusicVolume(musicVolume);
        if (effectsVolume != FULL_VOLUME) player.setEffectsVolume(effectsVolume);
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

    public static synchronized void setMusicVolume(int percent) {
        musicVolume = percent;
        if (player != null) player.setMusicVolume(percent);
    }

    public static synchronized void setEffectsVolume(int percent) {
        effectsVolume = percent;
        if (player != null) player.setEffectsVolume(percent);
    }
}
