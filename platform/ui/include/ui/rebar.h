// A band container at the top of a frame: toolbars, a tab control or a label, each in a band.
//
// (1) Bands lie in rows in their order; a band with RBBS_BREAK starts a new row.
// (2) A band is as wide as its cx (its child's own width when 0) and never narrower than its
//     cxMinChild; the last visible band of a row takes the rest of the row.
// (3) A hidden band (ShowBand FALSE, RBBS_HIDDEN) gives its room to the others and keeps its
//     place: shown again, it comes back where it was.
// (4) A band with an image (iImage) shows that image of the bar's image list at its left;
//     setting it again (SetBandInfo with RBBIM_IMAGE) changes it at once, -1 shows none.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <string>
#include <vector>

#include "ui/win_types.h"

class CFrameWnd;
class CImageList;
class QLabel;
class QHBoxLayout;
class QVBoxLayout;

inline constexpr DWORD RBS_BANDBORDERS = 0x0400;
inline constexpr UINT RBBS_BREAK = 0x0001;
inline constexpr UINT RBBS_FIXEDSIZE = 0x0002;
inline constexpr UINT RBBS_CHILDEDGE = 0x0004;
inline constexpr UINT RBBS_HIDDEN = 0x0008;
inline constexpr UINT RBBS_FIXEDBMP = 0x0020;
inline constexpr UINT RBBS_GRIPPERALWAYS = 0x0080;
inline constexpr UINT RBBS_NOGRIPPER = 0x0100;
inline constexpr UINT RBBIM_STYLE = 0x0001;
inline constexpr UINT RBBIM_COLORS = 0x0002;
inline constexpr UINT RBBIM_IMAGE = 0x0008;
inline constexpr UINT RBBIM_TEXT = 0x0004;
inline constexpr UINT RBBIM_CHILD = 0x0010;
inline constexpr UINT RBBIM_CHILDSIZE = 0x0020;
inline constexpr UINT RBBIM_SIZE = 0x0040;
inline constexpr UINT RBBIM_BACKGROUND = 0x0080;
inline constexpr UINT RBBIM_ID = 0x0100;
inline constexpr UINT RBBIM_IDEALSIZE = 0x0200;

struct REBARBANDINFO {
    UINT fMask = 0;
    UINT fStyle = 0;
    std::string lpText;  // UTF-8
    QWidget* hwndChild = nullptr;
    UINT cxMinChild = 0;
    UINT cyMinChild = 0;
    UINT cx = 0;
    QPixmap hbmBack;
    UINT wID = 0;
    UINT cxIdeal = 0;
    int iImage = -1;  // (4)
    COLORREF clrFore = CLR_DEFAULT;
    COLORREF clrBack = CLR_DEFAULT;
};

class CReBar : public QWidget {
public:
    explicit CReBar(QWidget* parent = nullptr);
    ~CReBar() override;

    // Puts the bar at the top of the frame, above its view.
    BOOL Create(CFrameWnd* frame, DWORD ctrlStyle = RBS_BANDBORDERS, DWORD style = 0);
    // Appends a band holding bar; background, when given, is tiled behind it.
    BOOL AddBar(QWidget* bar, const std::string& text = {}, const QPixmap* background = nullptr,
                DWORD style = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);

    // (4) The images the bands name; the list stays the caller's. The list it replaces.
    CImageList* SetImageList(CImageList* images);
    CImageList* GetImageList() const { return images_; }

    // What the platform keeps in the bar's control.
    CReBar& GetReBarCtrl() { return *this; }
    UINT GetBandCount() const { return static_cast<UINT>(bands_.size()); }
    // At index; past the end (or -1) appends.
    BOOL InsertBand(UINT index, const REBARBANDINFO* info);
    BOOL DeleteBand(UINT index);
    BOOL GetBandInfo(UINT index, REBARBANDINFO* info) const;
    BOOL SetBandInfo(UINT index, const REBARBANDINFO* info);
    BOOL ShowBand(UINT index, BOOL show = TRUE);
    int IDToIndex(UINT id) const;
    UINT GetRowCount() const;
    // The band's rectangle in the bar's coordinates; empty while hidden.
    BOOL GetRect(UINT index, QRect* rect) const;

private:
    struct Band {
        REBARBANDINFO info;
        QWidget* frame;  // the band's own widget: its text and the child
    };
    void Relayout();
    void ApplyBand(Band& band);

    std::vector<Band> bands_;
    QVBoxLayout* rows_;
    std::vector<QHBoxLayout*> rowLayouts_;
    CImageList* images_ = nullptr;
};
