// The right half of the window: the member list above (a list of members, or one member's
// record as items and values) and the current member's history below, newest first. Showing a
// history makes its member the program's current member.
#pragma once

#include <string>

#include "ADODBPtr.h"
#include "ui/image_list.h"
#include "ui/list_ctrl.h"
#include "ui/views.h"

class CMainFrame;

// Larger first: 1 when a sorts after b. Strict, so the stable sort may be given it.
int CompareItemsDescending(LPARAM a, LPARAM b, LPARAM);

// What the member list sorts by at its next fill.
enum MemberSortKey : int { kSortByPoints = 0, kSortByNumber = 1, kSortByOpening = 2 };

// The seconds since 1970 of a date read as local time, as the sort values and the history's
// item data hold it.
LONG LocalSeconds(DATE date);

class CViewMembers : public CListView {
public:
    CViewMembers();

    void OnInitialUpdate() override;
    // The member layout of the rows (none: headers only), sorted by the sort key.
    void FillMembers(const _RecordsetPtr& members);
    // The one-member layout, when exactly one member has the number.
    void ShowMember(const std::string& id);
    void OnClick();
    void OnSize(int cx);
    bool IsOneMemberLayout() const { return GetListCtrl().GetColumnCount() == 2; }

    int m_nMemberSortKey = kSortByPoints;

private:
    CMainFrame* Frame() const;
    std::string PasswordShown(const std::string& stored) const;

    CImageList images_;
};

class CViewHistorys : public CListView {
public:
    CViewHistorys();

    void OnInitialUpdate() override;
    // The history of the member, who becomes the current member (also when empty).
    void ShowHistory(const std::string& id);

private:
    CMainFrame* Frame() const;
};
