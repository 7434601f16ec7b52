/*
 * Shows the members as a tree of cafés, types and member numbers, and turns a selection into what
 * the frame's members view displays. The first update posts a message whose handler queries all
 * members and fills the tree; afterwards single nodes are added, removed or found. A node's image
 * number doubles as its level, which decides how a selection is handled. The frame holds the
 * shared state: the member count and the flag that swallows one selection change.
 */
#include "CLeftView.h"

#include <QPainter>

#include "CDatabaseHolder.h"
#include "CMainFrame.h"
#include "CViewMembers.h"
#include "HarroletPtr.h"
#include "common_binding/Binding.h"
#include "ui/modal_driver.h"
#include "ui/wait_cursor.h"

namespace {

// A member's text field that must hold a value: no value cannot be read as text.
std::string RequiredText(const FieldPtr& field) {
    // The type is checked before bstrVal is read, since a database null arrives as another variant
    // type and the union would hold no string. The error raised ends the load in LoadMembers.
    const com::Variant value = field.GetValue();
    if (value.vt != VT_BSTR) com::RaiseError(DISP_E_TYPEMISMATCH, IID_Field);
    return com::Utf8FromBstr(value.bstrVal);
}

}  // namespace

QIcon MemberTreeIcon(int level) {
    static const QColor kColours[] = {QColor(40, 110, 190), QColor(200, 140, 30),
                                      QColor(60, 150, 70), QColor(120, 120, 120)};
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Coordinates ending in .5 put the one-pixel outline on pixel centres, so antialiasing leaves
    // the straight edges sharp.
    painter.setRenderHint(QPainter::Antialiasing);
    // The mask keeps the index within the four colours: level 5 gives 5 & 3 = 1. The shape below
    // is chosen by the unmasked level.
    const QColor colour = kColours[level & 3];
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    switch (level) {
        case kPubLevel:  // a house
            painter.drawRect(QRectF(3.5, 7.5, 9, 7));
            painter.drawPolygon(QPolygonF({QPointF(1.5, 8), QPointF(8, 1.5), QPointF(14.5, 8)}));
            break;
        case kTypeLevel:  // a folder
            painter.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
            break;
        case kMemberLevel:  // a person
            painter.drawEllipse(QRectF(5, 1.5, 6, 6));
            painter.drawRoundedRect(QRectF(2.5, 8.5, 11, 6), 3, 3);
            break;
        default:  // a record line
            painter.drawRect(QRectF(2.5, 3.5, 11, 9));
            break;
    }
    return QIcon(image);
}

CLeftView::CLeftView() {
    GetTreeCtrl().onSelChanged = [this](HTREEITEM, HTREEITEM item, UINT) { OnSelChanged(item); };
    OnMessage(WM_LOADMEMBERS, [this](WPARAM, LPARAM) { return OnLoadMembers(); });
}

// The cast is unchecked, so this view must live inside a CMainFrame.
CMainFrame* CLeftView::Frame() const { return static_cast<CMainFrame*>(GetParentFrame()); }

void CLeftView::OnInitialUpdate() {
    CTreeView::OnInitialUpdate();
    images_.Create(16, 16, ILC_COLOR16 | ILC_MASK, 3, 0);
    // The order of adding fixes each image's index, and the nodes are inserted with their level as
    // that index. A new level has to keep the two in step.
    for (int level : {kPubLevel, kTypeLevel, kMemberLevel}) images_.Add(MemberTreeIcon(level));
    GetTreeCtrl().SetImageList(&images_, TVSIL_NORMAL);
    GetTreeCtrl().setRootIsDecorated(true);
    // Posted rather than called, so the load runs from the message loop after this update has
    // returned.
    PostMessage(WM_LOADMEMBERS);
}

// Runs two queries that may fail independently: without the list, LoadMembers gets an empty
// pointer and shows the error box; without the sum, the total reads as zero.
LRESULT CLeftView::OnLoadMembers() {
    CMainFrame* frame = Frame();
    CWaitCursor wait;
    frame->SetPaneText(0, "正在装载数据...");
    _RecordsetPtr members;
    CY total{0};
    {
        auto object = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
        try {
            members =
                object.ListByQuery("", "", "", "", "", "", "", "", theHolder.m_pConnMember.get());
        } catch (const com::ComError&) {
            members.Reset();  // loading reports it
        }
        try {
            total = object.GetSumMoneyByQuery("", "", "", "", "", "", "", "",
                                              theHolder.m_pConnMember.get());
        } catch (const com::ComError&) {
            total = CY{0};
        }
    }
    frame->SetPaneText(3, "会员储值金总额：￥" + theHolder.m_pCurrency.GetCYString(total).utf8());
    LoadMembers(members);
    frame->SetPaneText(0, "装载数据完成！");
    // With the flag cleared after the tree is filled, the next selection change is handled and not
    // swallowed.
    frame->m_nIgnoreSelChange = 0;
    return 0;
}

// Replaces the whole tree with the rows of the recordset. The frame's count is set only when every
// row was read; a failure shows a message and returns before that.
void CLeftView::LoadMembers(const _RecordsetPtr& members) {
    CMainFrame* frame = Frame();
    CTreeCtrl& tree = GetTreeCtrl();
    int count = 0;
    {
        CWaitCursor wait;
        frame->SetPaneText(0, "正在执行查询任务，请等待...");
        tree.DeleteAllItems();
        try {
            // Sends an empty pointer down the same path as a read that fails midway.
            if (!members) com::RaiseError(E_POINTER, IID__Recordset);
            // The tree is built hidden: one repaint at the end, not one per member.
            tree.setUpdatesEnabled(false);
            // Turns repainting on again on both ways out of the block. When an error is thrown,
            // the destructor runs before the handler, so the tree can repaint while the message
            // box is open.
            struct Shown {
                QWidget* widget;
                ~Shown() { widget->setUpdatesEnabled(true); }
            } shown{&tree};
            // ADO raises an error for MoveFirst on an empty recordset, so it is called only when
            // there are rows.
            if (members.GetRecordCount() > 0) members.MoveFirst();
            const FieldsPtr fields = members.GetFields();
            // The field objects are fetched once; in ADO they give the value of the current
            // record, so MoveNext is enough to read the next row.
            const FieldPtr pub = fields.GetItem(com::Variant::FromUtf8("PubTitle"));
            const FieldPtr id = fields.GetItem(com::Variant::FromUtf8("MemberID"));
            const FieldPtr type = fields.GetItem(com::Variant::FromUtf8("MemberType"));
            HTREEITEM lastPub = nullptr, lastType = nullptr;
            std::string lastPubText, lastTypeText;
            while (!members.GetEOF()) {
                const std::string pubText = RequiredText(pub);
                const std::string idText = RequiredText(id);
                const std::string typeText = RequiredText(type);
                // Rows of one café and type come together: the last nodes answer most finds.
                if (lastPub == nullptr || pubText != lastPubText) {
                    lastPub = PubItem(pubText);
                    lastPubText = pubText;
                    // Type nodes belong to one café. If the last row of café A and the first of
                    // café B have the same type, the text alone would match and B's member would
                    // land under A.
                    lastType = nullptr;
                }
                if (lastType == nullptr || typeText != lastTypeText) {
                    lastType = TypeItem(lastPub, typeText);
                    lastTypeText = typeText;
                }
                tree.InsertItem(idText, kMemberLevel, kMemberLevel, lastType);
                ++count;
                members.MoveNext();
            }
        } catch (const com::ComError&) {
            ui::MessageBoxRequest box;
            box.text = "导入会员资料失败！";
            box.caption = ui::kCaptionError;
            box.style = MB_OK | MB_ICONSTOP;
            ui::ModalDriver::Current().ShowMessageBox(box);
            return;
        }
    }
    frame->SetPaneText(0, "查询结束！");
    frame->m_nMemberCount = count;
    frame->ShowMemberCount();
    ExpandAll();
}

// Finds or creates, so rows that do not come grouped still end up under a single node per café.
HTREEITEM CLeftView::PubItem(const std::string& pub) {
    if (HTREEITEM found = FindPubItem(pub)) return found;
    return GetTreeCtrl().InsertItem(pub, kPubLevel, kPubLevel);
}

// Searches only below the given café, as the same type text may stand under several.
HTREEITEM CLeftView::TypeItem(HTREEITEM pub, const std::string& type) {
    if (HTREEITEM found = FindTypeItem(pub, type)) return found;
    return GetTreeCtrl().InsertItem(type, kTypeLevel, kTypeLevel, pub);
}

// Reacts to the level of the selected node: a café or a type lists its members, a member shows its
// own data. The caption follows the selection.
void CLeftView::OnSelChanged(HTREEITEM item) {
    CMainFrame* frame = Frame();
    // The flag covers a single change and is used up by it, even when that change carries no item.
    if (frame->m_nIgnoreSelChange) {
        frame->m_nIgnoreSelChange = 0;
        return;
    }
    if (item == nullptr) return;  // the tree was emptied under the selection
    CTreeCtrl& tree = GetTreeCtrl();
    const std::string text = tree.GetItemText(item);
    switch (tree.GetItemImage(item)) {
        case kPubLevel: {
            // The query filters by position: the number comes first, the type second and the café
            // last before the connection. Empty texts stand for the fields not filtered on.
            auto members =
                CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                    .ListByQuery("", "", "", "", "", "", "", text, theHolder.m_pConnMember.get());
            frame->GetMembersView()->FillMembers(members);
            frame->SetCaption(text);
            break;
        }
        case kTypeLevel: {
            // A type's text does not say which café it is under, so the parent node supplies that.
            const std::string pub = tree.GetItemText(tree.GetParentItem(item));
            auto members =
                CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                    .ListByQuery("", text, "", "", "", "", "", pub, theHolder.m_pConnMember.get());
            frame->GetMembersView()->FillMembers(members);
            frame->SetCaption(pub + " " + text);
            break;
        }
        case kMemberLevel:
            frame->GetMembersView()->ShowMember(text);
            frame->SetCaption(text);
            break;
        default:
            break;
    }
}

// Creates the café and type nodes if needed. It does not look for an existing node with this
// number, so the caller must add a number only once.
void CLeftView::AddMember(const std::string& pub, const std::string& type, const std::string& id) {
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM typeItem = TypeItem(PubItem(pub), type);
    HTREEITEM member = tree.InsertItem(id, kMemberLevel, kMemberLevel, typeItem);
    tree.Expand(tree.GetParentItem(typeItem), TVE_EXPAND);
    tree.Expand(typeItem, TVE_EXPAND);
    // The selection change leads to OnSelChanged, which shows the new member in the members view.
    tree.SelectItem(member);
}

void CLeftView::RemoveMember(const std::string& id) {
    CTreeCtrl& tree = GetTreeCtrl();
    if (HTREEITEM member = FindMemberItem(id)) {
        HTREEITEM next = tree.GetNextSiblingItem(member);
        // The selection is moved before the node goes, so it lands on a chosen neighbour. Of 1001,
        // 1002 and 1003, removing 1002 selects 1003, and removing 1003 selects the type node. Type
        // and café nodes stay even when left without members.
        tree.SelectItem(next != nullptr ? next : tree.GetParentItem(member));
        tree.DeleteItem(member);
    }
    Frame()->SetPaneText(0, id + "会员已被删除！");
}

void CLeftView::FindMember(const std::string& id) {
    if (HTREEITEM member = FindMemberItem(id)) {
        GetTreeCtrl().SelectItem(member);
        GetTreeCtrl().scrollToItem(member);
        return;
    }
    MessageBox(id + "会员不存在！", {}, MB_OK);
}

// Walks every café and type in display order and returns the first exact match, or nullptr. The
// cost grows with the number of members, as no index is kept.
HTREEITEM CLeftView::FindMemberItem(const std::string& id) const {
    const CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM pub = tree.GetRootItem(); pub; pub = tree.GetNextSiblingItem(pub))
        for (HTREEITEM type = tree.GetChildItem(pub); type; type = tree.GetNextSiblingItem(type))
            for (HTREEITEM m = tree.GetChildItem(type); m; m = tree.GetNextSiblingItem(m))
                if (tree.GetItemText(m) == id) return m;
    return nullptr;
}

HTREEITEM CLeftView::FindPubItem(const std::string& pub) const {
    const CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item) == pub) return item;
    return nullptr;
}

HTREEITEM CLeftView::FindTypeItem(HTREEITEM pub, const std::string& type) const {
    const CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM item = tree.GetChildItem(pub); item; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item) == type) return item;
    return nullptr;
}

// Opens cafés and types; members have no children to open. LoadMembers calls it once repainting is
// on again.
void CLeftView::ExpandAll() {
    CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM pub = tree.GetRootItem(); pub; pub = tree.GetNextSiblingItem(pub)) {
        tree.Expand(pub, TVE_EXPAND);
        for (HTREEITEM type = tree.GetChildItem(pub); type; type = tree.GetNextSiblingItem(type))
            tree.Expand(type, TVE_EXPAND);
    }
}
