#pragma once
// tessaro-split --plan: the plan of a run as text or JSON.

#include <QJsonObject>
#include <QString>

struct RunPlan;

QJsonObject PlanJson(const RunPlan& plan, const QString& mode, const QString& source);
QString PlanText(const RunPlan& plan, const QString& mode, const QString& source);
