#pragma once
// The screenshot tour's eye: at every stop (a screenshot of an input script) it runs the layout
// check on the drawn screen and notes the pictures the game could not find since the last stop;
// at the end it writes the report and one contact sheet of every stop. Main thread only.
#include <string>
#include <vector>

class TourRecorder {
  public:
    TourRecorder(std::string reportFile, std::string sheetFile);
    ~TourRecorder();
    TourRecorder(const TourRecorder&) = delete;
    TourRecorder& operator=(const TourRecorder&) = delete;

    // After `shot` was written: checks the running scene and names the faults after the shot.
    void stop(const std::string& shot);
    // Writes the report (one fault a line, or nothing) and the contact sheet; false when any
    // stop had a fault or a file could not be written.
    bool finish();

  private:
    std::string m_reportFile, m_sheetFile;
    std::vector<std::string> m_shots, m_faults, m_missing;
};
