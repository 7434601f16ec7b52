// What the one-card openings show of the card holder: the identity lines of the record and the
// photo in the Photos folder, fetched when it is not there yet.
#pragma once

#include <string>
#include <vector>

#include "GCardHolderRecord.h"

class CListCtrl;
class CWnd;
class CServerContext;

// "卡编号： %s", "卡类型： %s".
std::vector<std::string> HolderCardLines(const CServerContext& context,
                                         const GCardHolderRecord& card);
// The opening date and the issuing cafe's code and name.
std::vector<std::string> HolderPubLines(const GCardHolderRecord& card);
// An empty line, then the holder's name to sex.
std::vector<std::string> HolderPersonLines(const CServerContext& context,
                                           const GCardHolderRecord& card);
// For a pupil's card (type 3) an empty line and the guardian's lines; none otherwise.
std::vector<std::string> HolderGuardianLines(const CServerContext& context,
                                             const GCardHolderRecord& card);

// "<folder>/Photos/<number>.jpg"; empty for a number that would name a file outside the folder.
std::string MemberPhotoPath(const std::string& programFolder, const std::string& number);
// The photo button: the viewer "Photo.exe" of the program folder with the number as its one
// argument when the photo is there, else "对不起，该会员没有照片！".
void ShowMemberPhoto(CWnd& owner, const std::string& programFolder, const std::string& number);

// The holder's photo as the background of a list: the card's own file when it is there, else
// the default picture while a download is under way. The dialog polls once a second.
class CardPhoto {
public:
    CardPhoto(CListCtrl* list, const std::string& programFolder, std::string number);
    // True when the card's photo is shown; false when the dialog is to poll.
    bool Show();
    // True once the file has arrived and is shown.
    bool Poll();
    const std::string& Path() const { return path_; }

private:
    CListCtrl* list_;
    std::string folder_, number_, path_;
};
