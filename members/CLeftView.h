// The member tree: every member of Member.mdb under the café its account was opened in and its
// member type. A node's image is its level (0 café, 1 type, 2 member), which the selection and
// the frame's context menu rely on; texts compare byte for byte.
#pragma once

#include <string>

#include "ADODBPtr.h"
#include "ui/image_list.h"
#include "ui/tree_ctrl.h"
#include "ui/views.h"

class CMainFrame;

// Posted to the tree to (re)load every member.
inline constexpr UINT WM_LOADMEMBERS = 103;

enum MemberTreeLevel : int { kPubLevel = 0, kTypeLevel = 1, kMemberLevel = 2 };

class CLeftView : public CTreeView {
public:
    CLeftView();

    void OnInitialUpdate() override;
    LRESULT OnLoadMembers();
    // Fills the tree from the rows; a COM error stops the rows with "导入会员资料失败！".
    void LoadMembers(const _RecordsetPtr& members);
    void OnSelChanged(HTREEITEM item);

    void AddMember(const std::string& pub, const std::string& type, const std::string& id);
    void RemoveMember(const std::string& id);
    void FindMember(const std::string& id);
    HTREEITEM FindMemberItem(const std::string& id) const;
    HTREEITEM FindPubItem(const std::string& pub) const;
    HTREEITEM FindTypeItem(HTREEITEM pub, const std::string& type) const;
    void ExpandAll();

private:
    CMainFrame* Frame() const;
    // Loading's rows, each node appended after its last sibling.
    HTREEITEM PubItem(const std::string& pub);
    HTREEITEM TypeItem(HTREEITEM pub, const std::string& type);

    CImageList images_;
};

// Images of the tree and lists, drawn: a café, a member type, a member, a record item.
QIcon MemberTreeIcon(int level);
