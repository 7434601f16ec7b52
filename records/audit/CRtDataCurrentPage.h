// The online audit's current-data page: who is logged on at the PCs of one cafe of the chain,
// as the cafe's last snapshot (CurData/<pub>_CurrentData.dat) shows them, one icon per user
// category; a snapshot copied to a folder of the operator's choice or such a copy shown again.
//
// (1) A snapshot is shown only when its length less 4 is a whole number of 169-byte records;
//     any other file, or one that cannot be opened, leaves the list empty and the lines as
//     they were.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "CPubDataPage.h"
#include "common_settings/CurrentDataFile.h"
#include "ui/image_list.h"

class CListCtrl;

struct CurrentDataSnapshot {
    std::int32_t time = 0;
    std::vector<CurrentDataRecord> users;
};

// The snapshot file read and split into its records (1); none when it is not shown.
std::optional<CurrentDataSnapshot> ReadCurrentData(const std::string& path);

class CRtDataCurrentPage : public CPubDataPage {
public:
    enum {
        IDD = 148,
        IDC_COUNT = 1003,
        IDC_AUTO_UPDATE = 1007,
        IDC_UPDATE_NOW = 1008,
        IDC_BACKUP = 1009,
        IDC_VIEW_BACKUP = 1010,
        IDC_PUB = 1020,
        IDC_TIME = 1021,
        IDC_USERS = 1022,
    };

    CRtDataCurrentPage();

    void ShowPub(const std::string& pub) override;
    void OnBackup();
    void OnViewBackup();

    CListCtrl& UserList() const { return *list_; }

protected:
    BOOL OnInitDialog() override;
    short Fetch() override;
    std::string PubFilePattern() const override { return "*.dat"; }

private:
    // The list filled from the file (1); the count line too when withCount.
    void ShowFile(const std::string& path, bool withCount);

    CImageList m_ImageList;
    CListCtrl* list_;
};
