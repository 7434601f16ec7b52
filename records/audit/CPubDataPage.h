// A page of the online audit that shows one cafe of the chain at a time, from the files a
// fetch left in the program's CurData folder: the remembered pub, the pub choice, the update
// button with its minute's rest and the minute's update while its box is ticked.
//
// (1) A refresh selects the remembered pub again (the first entry that begins with it, in any
//     letter case); only when none does is the first entry taken and remembered. Choosing a
//     pub shows it without remembering it.
// (2) The folder is read in name order, so "the first file" is always the same one.
#pragma once

#include <string>
#include <vector>

#include "ui/property_sheet.h"

class CComboBox;

class CPubDataPage : public CPropertyPage {
public:
    void RefreshPubList();
    virtual void ShowPub(const std::string& pub) = 0;
    void OnUpdateNow();
    void OnAutoUpdate();

    const std::string& RememberedPub() const { return m_strPub; }
    CComboBox& PubChoice() const { return *choice_; }

protected:
    struct Ids {
        int choice, update, autoUpdate;
    };
    // The pub choice is made here, for the page to place.
    CPubDataPage(UINT templateId, const std::string& caption, Ids ids);

    // Fetches from the upload server into CurData; the count of files that came.
    virtual short Fetch() = 0;
    // The pattern of the files the choice is made of, in CurData.
    virtual std::string PubFilePattern() const = 0;
    // Whether the page was opened for this page, so its first showing fetches.
    bool OpenedForThisPage(SHORT index) const;
    void OnTimer(UINT_PTR id) override;

    std::string m_strPub;

private:
    Ids ids_;
    CComboBox* choice_;
};

namespace audit {

// The names in folder matching the Windows pattern, in name order (2).
std::vector<std::string> FilesMatching(const std::string& folder, const std::string& pattern);
// The pub of a file: the part of its title (the name without its extension) before the first
// "_"; empty when the title holds none.
std::string PubOfFile(const std::string& name);
// Local midnight of today as a time_t, the day key of the occupancy files.
long TodayKey();
// A time_t as local time, "%Y/%m/%d %H:%M".
std::string LocalMinute(long stamp);

}  // namespace audit
