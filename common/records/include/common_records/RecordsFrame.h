// What the record lists need of the frame that holds them: the first status pane, the lower
// list, the kind of list on show and the wait cursor. Each program's frame answers for itself.
#pragma once

#include <string>

#include "com/types.h"

class CViewSub;

class IRecordsFrame {
public:
    // Pane 0 of the status bar.
    virtual void SetStatusText(const std::string& text) = 0;
    // The lower list, under the record list.
    virtual CViewSub& SubView() = 0;
    // The kind of list the tree chose: 0 a record list, 1 the user details, 2 a duty's
    // hand-over, 3 a month's and 4 a day's money summary.
    virtual SHORT ListMode() const = 0;
    // Shown from the start of a fill to its end, on every way out.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

protected:
    ~IRecordsFrame() = default;
};

// The wait cursor of a frame for as long as the object lives.
class FillWaitCursor {
public:
    explicit FillWaitCursor(IRecordsFrame& frame) : frame_(frame) { frame_.BeginWaitCursor(); }
    ~FillWaitCursor() { frame_.EndWaitCursor(); }
    FillWaitCursor(const FillWaitCursor&) = delete;
    FillWaitCursor& operator=(const FillWaitCursor&) = delete;

private:
    IRecordsFrame& frame_;
};
