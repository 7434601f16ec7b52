// The online audit's shift-data page: the shift-data files the chain's cafes uploaded, ticked
// and then downloaded into a folder, deleted on the upload server, or imported into the
// archive.
//
// (1) A batch (import or download) runs with the transfer flag set; the flag is cleared on
//     every way out of it, so the minute's refresh never changes the list under a batch and
//     is never stopped for good by one.
// (2) A batch first counts the ticked rows, then takes the first ticked row from the top that
//     many times; a row leaves the list only when its file was deleted on the server, so a
//     row whose deletion failed is taken again by the next pass.
// (3) A downloaded file keeps its duty number in its local name, so two shifts of one name
//     never overwrite each other.
#pragma once

#include <functional>
#include <string>

#include "ui/image_list.h"
#include "ui/property_sheet.h"

class CListCtrl;
class IImportFrame;

class CRtDataDutyPage : public CPropertyPage {
public:
    enum {
        IDD = 147,
        IDC_REMOTE_LIST = 1000,
        IDC_DOWNLOAD = 1004,
        IDC_DELETE = 1005,
        IDC_STATUS = 1008,
        IDC_AUTO_UPDATE = 1016,
        IDC_UPDATE_NOW = 1017,
        IDC_IMPORT = 1018,
    };
    static constexpr UINT WM_REFRESH_REMOTE = 0x67;
    static constexpr UINT_PTR kAutoTimer = 1;    // the minute's refresh
    static constexpr UINT_PTR kButtonTimer = 2;  // the update button's rest

    explicit CRtDataDutyPage(IImportFrame& frame);

    void RefreshRemoteList();
    void OnUpdateNow();
    void OnAutoUpdate();
    void OnImport();
    void OnDownload();
    void OnDelete();
    // One downloaded file into the archive, the page owning the messages.
    void ImportShiftFile(const std::string& path);

    LONG TransferFlag() const { return m_bTransfer; }
    CListCtrl& RemoteList() const { return *list_; }

protected:
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;

private:
    int TickedCount() const;
    int FirstTicked() const;
    // The ticked rows' files downloaded into folder, each removed on the server and then
    // handed to fetched; false when a download failed and ended the batch.
    bool FetchTicked(int passes, const std::string& folder,
                     const std::function<void(const std::string& local)>& fetched);
    // "name@duty.mdb" of a row.
    std::string RemoteName(int row) const;
    void SetStatus(const std::string& text);

    IImportFrame& frame_;
    CImageList m_ImageList;
    LONG m_bTransfer = 0;
    CListCtrl* list_;
};
