#include "CStartupFrame.h"

#include <QLabel>
#include <QMainWindow>

CStartupFrame::CStartupFrame(std::string programFolder)
    : context_(std::make_unique<CServerContext>(std::move(programFolder))) {
    context_->Load();
    auto* label = new QLabel(QString::fromUtf8(
        context_->DatabasesOpen ? "Nestiva4 服务版已启动。"
                                : "数据库文件不存在或密码不正确，请重新安装服务版！"));
    label->setAlignment(Qt::AlignCenter);
    SetCentralWidget(label);
}

CStartupFrame::~CStartupFrame() = default;
