// The goods program's main frame: the rebar with the toolbar and the caption banner, the tree
// on the left, the main list above the detail list on the right, the status pane.
//
// (1) The tree, the banner's caption and image, the current node and the main list agree after
//     every switch and every command: a command that ends on a node switches to it itself and
//     then selects its tree item, whose notification switches once more (from the kept result).
// (2) Enabling is one rule for the menu, the toolbar and the keys: delete never on the stock
//     node, report only on the stock, purchase, sales and stock-taking nodes; a command no
//     handler takes stays disabled.
#pragma once

#include <QMenu>

#include <memory>

#include "ui/frame_wnd.h"
#include "ui/image_list.h"
#include "ui/splitter_wnd.h"

class CCommodityDoc;
class CLabelControl;
class CLeftView;
class CMainView;
class CReBar;
class CStatusBar;
class CSubView;
class CToolBar;

class CMainFrame : public CFrameWnd {
public:
    explicit CMainFrame(CCommodityDoc& document);
    ~CMainFrame() override;

    int OnCreate();

    // The five steps of a switch: caption, current node, band image, the split, the list.
    void SwitchToNode(int node);
    void SetNodeImage(int node);
    int CurrentNode() const { return m_nCurrentNode; }

    CStatusBar* StatusBar() const { return m_wndStatusBar; }
    CToolBar* ToolBar() const { return m_wndToolBar; }
    CReBar* ReBar() const { return m_wndReBar; }
    CLabelControl* Banner() const { return m_wndBanner; }
    CLeftView* LeftView() const { return m_pLeftView; }
    CMainView* MainView() const { return m_pMainView; }
    CSubView* SubView() const { return m_pSubView; }
    CSplitterWnd& InnerSplitter() { return m_wndInnerSplitter; }
    // The context menu of a node (its popup), and the query menu.
    QMenu* NodeMenu(int node) const;
    QMenu* QueryMenu() const { return m_pQueryMenu.get(); }

    void OnContextMenu(CWnd* window, const QPoint& screenPoint) override;

    void OnDefineCommodity();
    void OnSetDiscount();
    void OnStock();
    void OnStockCheck();
    // The data maintenance of the node shown.
    void OnDataDelete();
    void OnDataBackup();
    void OnDataRestore();
    void OnDataReport();
    void OnQueryStock();
    void OnQuerySell();
    void OnQueryCheck();
    // The query button and its arrow: the query menu under the button.
    void OnQueryButton();

private:
    BOOL OnCreateClient();
    void BuildMenus();
    void BuildCommands();
    // A command's end on a node: the switch, then the tree.
    void EndOnNode(int node);

    CCommodityDoc& document_;
    CReBar* m_wndReBar = nullptr;
    CToolBar* m_wndToolBar = nullptr;
    CLabelControl* m_wndBanner = nullptr;
    CStatusBar* m_wndStatusBar = nullptr;
    CImageList m_NodeImages;
    CSplitterWnd m_wndSplitter;
    CSplitterWnd m_wndInnerSplitter;
    CLeftView* m_pLeftView = nullptr;
    CMainView* m_pMainView = nullptr;
    CSubView* m_pSubView = nullptr;
    std::unique_ptr<QMenu> m_pQueryMenu;
    std::unique_ptr<QMenu> m_pNodeMenus[6];
    int m_nCurrentNode = -1;
};
