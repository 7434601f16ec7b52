#include "CStartupFrame.h"

#include <QLabel>
#include <QMainWindow>

#include "Workers.h"

CStartupFrame::CStartupFrame(std::string programFolder)
    : context_(std::make_unique<CServerContext>(std::move(programFolder))) {
    context_->Load();
    if (context_->DatabasesOpen == 1) {
        // Set once, before anything can start a download.
        SetPhotoServer(context_->GCard.GetPhotoFtpServer().utf8(),
                       context_->GCard.GetPhotoFtpUser().utf8(),
                       context_->GCard.GetPhotoFtpPswd().utf8());
        if (context_->SyncTime != 0)
            StartSyncNetworkTime(ConfiguredTimeServers(context_->ProgramFolder));
    }
    std::string text = "数据库文件不存在或密码不正确，请重新安装服务版！";
    if (context_->DatabasesOpen == 1) {
        const LONG users = InterfaceFrom<Ibus_UsersCPtr>(context_->NetPub.GetUsers()).GetCount();
        const LONG machines =
            InterfaceFrom<Ibus_MachinesCPtr>(context_->NetPub.GetMachines()).GetCount();
        text = "Nestiva4 服务版已启动。\n\n" + context_->ServerSetting.PubTitle + "\n在线用户：" +
               std::to_string(users) + "    机器：" + std::to_string(machines);
    }
    auto* label = new QLabel(QString::fromStdString(text));
    label->setAlignment(Qt::AlignCenter);
    SetCentralWidget(label);
}

CStartupFrame::~CStartupFrame() = default;
