// The cashier's main view: the operation log as a report list, one row per record of
// DeskEvent.dat, and the running cash total shown in pane 1 of the status bar.
//
// (1) A row is shown for every record that is in the file, and for a record that could not be
//     written (said to the operator): the total counts exactly the rows shown.
// (2) The log is cleared only after its back-up copy is complete; a failed copy changes
//     nothing.
// (3) No file is ever copied onto itself: a target or a source that is DeskEvent.dat (the same
//     file, by whatever path) is never written through that path.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "DeskEventRecord.h"
#include "ui/views.h"

class CTillornView : public CListView {
public:
    explicit CTillornView(std::string programFolder);

    // Columns and the records of DeskEvent.dat, read under an exclusive lock (a partial tail
    // is ignored); the file is not written.
    void OnInitialUpdate() override;

    // Appends the record to DeskEvent.dat and shows it (1).
    void AppendDeskEvent(const DeskEventRecord& record);
    // The commands: back up and clear (32772), import (32779).
    void OnBackUpAndClear();
    void OnImport();
    // The same without the file choosers; false when nothing changed.
    bool BackUpAndClear(const std::string& target);
    bool Import(const std::string& source);

    std::int64_t CashTotal() const { return m_cyCashTotal; }
    const std::string& LogPath() const { return m_strLogPath; }
    // Where pane 1's text goes (the frame's status bar).
    std::function<void(const std::string&)> onTotalText;

private:
    void ShowDeskEvent(const DeskEventRecord& record, bool scroll);
    void ShowTotal();
    void ClearLog();

    std::string m_strProgramFolder;
    std::string m_strLogPath;
    std::int64_t m_cyCashTotal = 0;
};

// "结存现金：￥" and the total.
std::string CashTotalText(std::int64_t total);
