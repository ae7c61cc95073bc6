#include <QApplication>

#include "app/affiliate.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Theタビロ"));
    tabiro::TAffiliate window;
    window.show();
    return QApplication::exec();
}
