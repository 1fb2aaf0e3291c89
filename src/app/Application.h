#pragma once

class QApplication;

// Names the application and installs Qt's Chinese translations, so that the
// standard buttons of its dialogs speak the same language as the rest.
void setUpApplication(QApplication &app);
