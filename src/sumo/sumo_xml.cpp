#include "sumo_xml.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <map>

#include "sumo_run_texts.h"

namespace zenod::sumo {

namespace {

QString xmlProblem(const QXmlStreamReader& reader)
{
    return QString::fromStdString(std::string(SumoFileDamaged))
        .arg(reader.lineNumber())
        .arg(reader.errorString());
}

double number(const QXmlStreamAttributes& a, const char* name) { return a.value(name).toDouble(); }

}  // namespace

std::variant<BuiltNetwork, QString> readBuiltNetwork(const QByteArray& xml, const Network& network)
{
    QXmlStreamReader reader(xml);
    QStringList intLanes;
    std::vector<QString> responses;  // by request index
    std::map<QString, int> linkOfLane;  // a crossing's lane -> link index
    std::map<int, int> linkOfVehicleRequest;  // request index -> link index
    BuiltNetwork built;
    const int n = static_cast<int>(network.links.size());
    built.crossingEdges.assign(n, {});
    bool junction = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == u"junction") {
            junction = a.value("id") == QLatin1String(JunctionNodeId);
            if (junction)
                intLanes = a.value("intLanes").toString().split(' ', Qt::SkipEmptyParts);
        } else if (reader.name() == u"request" && junction) {
            const int index = a.value("index").toInt();
            if (index >= 0 && index < 4096) {
                if (static_cast<int>(responses.size()) <= index)
                    responses.resize(index + 1);
                responses[index] = a.value("response").toString();
            }
        } else if (reader.name() == u"connection" && a.value("tl") == QLatin1String(TrafficLightId)) {
            const int link = a.value("linkIndex").toInt();
            if (link < 0 || link >= n)
                return QString::fromStdString(std::string(SumoNetworkMismatch));
            const QString via = a.value("via").toString();
            const QString to = a.value("to").toString();
            if (!via.isEmpty()) {
                // The first internal lane of a vehicle link is named by its
                // request index (":C_<index>_0"); a link that waits inside the
                // junction lists its second lane in intLanes instead.
                const QString prefix = QStringLiteral(":%1_").arg(QLatin1String(JunctionNodeId));
                bool ok = false;
                const int request = via.startsWith(prefix) ? via.mid(prefix.size()).section('_', 0, 0).toInt(&ok) : -1;
                if (!ok)
                    return QString::fromStdString(std::string(SumoNetworkMismatch));
                linkOfVehicleRequest[request] = link;
            } else {
                linkOfLane[to + "_0"] = link;
                built.crossingEdges[link] = {a.value("from").toString().toStdString(), to.toStdString()};
            }
        }
    }
    if (reader.hasError())
        return xmlProblem(reader);
    if (intLanes.isEmpty())
        return QString::fromStdString(std::string(SumoNetworkMismatch));
    // Request i is the link through the i-th internal lane; its response
    // has a 1 for each request it must yield to, the last character for
    // request 0.
    std::vector<int> linkOfRequest(intLanes.size(), -1);
    for (int i = 0; i < intLanes.size(); ++i)
        if (const auto found = linkOfLane.find(intLanes[i]); found != linkOfLane.end())
            linkOfRequest[i] = found->second;
    for (const auto& [request, link] : linkOfVehicleRequest)
        if (request >= 0 && request < static_cast<int>(linkOfRequest.size()))
            linkOfRequest[request] = link;
    built.foes.yieldsTo.assign(n, {});
    for (int i = 0; i < static_cast<int>(responses.size()) && i < static_cast<int>(linkOfRequest.size()); ++i) {
        const QString& r = responses[i];
        const int from = linkOfRequest[i];
        if (from < 0)
            continue;
        for (int j = 0; j < r.size(); ++j) {
            const int other = static_cast<int>(r.size()) - 1 - j;
            if (r[j] == '1' && other < static_cast<int>(linkOfRequest.size()) && linkOfRequest[other] >= 0 &&
                linkOfRequest[other] != from)
                built.foes.yieldsTo[from].push_back(linkOfRequest[other]);
        }
    }
    built.foes.known = true;
    return built;
}

std::variant<std::vector<TripRecord>, QString> readTrips(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    std::vector<TripRecord> trips;
    bool inPerson = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::EndElement && reader.name() == u"personinfo")
            inPerson = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == u"tripinfo") {
            trips.push_back({a.value("id").toString().toStdString(), number(a, "depart"), number(a, "timeLoss"),
                             number(a, "departDelay")});
        } else if (reader.name() == u"personinfo") {
            inPerson = true;
            trips.push_back({a.value("id").toString().toStdString(), number(a, "depart"), 0.0, 0.0});
        } else if (inPerson && reader.name() == u"walk" && !trips.empty()) {
            trips.back().timeLossSeconds += number(a, "timeLoss");
        }
    }
    if (reader.hasError())
        return xmlProblem(reader);
    return trips;
}

std::variant<std::vector<QueueSample>, QString> readQueues(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    std::vector<QueueSample> queues;
    double time = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == u"data")
            time = number(a, "timestep");
        else if (reader.name() == u"lane")
            queues.push_back({time, a.value("id").toString().toStdString(), number(a, "queueing_length")});
    }
    if (reader.hasError())
        return xmlProblem(reader);
    return queues;
}

std::string sumoVersionOf(const QByteArray& xml)
{
    static const QRegularExpression version(QStringLiteral("SUMO [A-Za-z]+ Version ([0-9][0-9A-Za-z._+-]*)"));
    const auto match = version.match(QString::fromUtf8(xml.left(4096)));
    return match.hasMatch() ? match.captured(1).toStdString() : std::string();
}

}  // namespace zenod::sumo
