#pragma once
// The two sound switches the player sets in the settings box, kept in the saved store.
// Both read as on until first written. Main thread only.
class MFLocalData {
  public:
    MFLocalData() = delete;

    static bool getMusic();
    // Stores the switch, then makes the music audible (0.5) or silent (0) at once.
    static void saveMusic(bool on);
    static bool getEffect();
    static void saveEffect(bool on);
};
