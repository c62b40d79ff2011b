// The application object: start-up, the forms it owns, the message loop,
// and the error box that every exception of an event handler ends in.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tk {

class TForm;

class TApplication {
public:
    // Declares the process per-monitor DPI aware (version 2 where the system
    // has it, else the best it offers). Call before the first form.
    void EnableHighDpi();
    // Enters COM's single-threaded apartment and loads the common controls.
    // Call once before the first form.
    void Initialize();

    // Constructs a form (its window and controls, hidden), then runs its
    // OnCreate handler; an exception of OnCreate goes to the error box and
    // the form stays as far as the handler built it. The first form created
    // is the main form: closing it ends Run. The application owns the form.
    template <class F, class... Args>
    F* CreateForm(Args&&... args)
    {
        auto form = std::make_unique<F>(std::forward<Args>(args)...);
        F* result = form.get();
        Adopt(std::move(form));
        return result;
    }

    // Shows the main form and dispatches messages until it is closed (or the
    // error box's Abort ends the program). Returns the exit code: 0, or 1
    // after Abort.
    int32_t Run();

    // Runs `action`; an exception that leaves it goes to the error box.
    template <class Fn>
    void Guard(Fn&& action) noexcept
    {
        try {
            action();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
    // The error box: the exception's text with OK (go on) and Abort (end the
    // program: Terminate). Escape and the close button go on as OK does.
    void HandleException(std::exception_ptr error) noexcept;

    // Ends the message loop (and any modal one) as soon as control returns to it.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The title of message boxes; by default the executable's name without
    // folder and extension.
    const std::string& Title() const;
    void SetTitle(std::string title) { title_ = std::move(title); }

    TForm* MainForm() const { return mainForm_; }

    // One turn of the loop for callers that wait on something else
    // (modal forms, tests): dispatches every queued message. False once
    // WM_QUIT was seen (it is posted again for the outer loop).
    bool ProcessMessages();
    // Waits for one message and dispatches it; false on WM_QUIT (posted
    // again for the outer loop).
    bool WaitAndDispatch();

private:
    void Adopt(std::unique_ptr<TForm> form);

    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    int32_t exitCode_ = 0;
    mutable std::string title_;
};

// The one application object of the process.
TApplication& Application();

// An OK message box with the application's title, owned by the active form.
void ShowMessage(const std::string& text);

} // namespace tk
