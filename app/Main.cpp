// The program start: the module start-up code has run (the hash library's
// UTF-8 code pages); then high-DPI scaling, the application object, the main
// and the about window, and the message loop until the main window closes.
#include "app/Unit1.h"
#include "app/about.h"
#include "platform/win/WinApi.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    tk::Application().EnableHighDpi();
    tk::Application().Initialize();
    Form1 = tk::Application().CreateForm<TForm1>();
    Form2 = tk::Application().CreateForm<TForm2>();
    return tk::Application().Run();
}
