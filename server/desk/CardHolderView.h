// The card holder's photo in the Photos folder, fetched when it is not there yet (the holder's
// lines are common_cards/CardHolderLines.h).
#pragma once

#include <string>
#include <vector>

#include "common_cards/CardHolderLines.h"

class CListCtrl;
class CWnd;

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
