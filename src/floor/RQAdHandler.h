#pragma once

// Tells the host's Java side which screen is shown (codes 0..10).
class RQAdHandler {
public:
    RQAdHandler() = default;
    ~RQAdHandler() = default;
    // Calls the host's static "callBackPlayerStatus(I)V" of "com/Corvellum/Grillvane/Grillvane"
    // when it can be found; otherwise nothing happens.
    static void callAndroidFunction(int status);
};
