// The service classes of a file: the method descriptions and the client's calls.
#include "tools/protoc-gen-kavro/file_gen.h"

#include "tools/protoc-gen-kavro/wire_code.h"

namespace kavro::gen {

void FileGen::ServiceDecl(Out& o, const ServiceDescriptor* s) {
  const std::string& S = s->name();
  o << "class " << S << " {\n public:\n";
  o << "  static constexpr std::string_view ServiceName = " << CppString(s->full_name()) << ";\n\n";
  for (int i = 0; i < s->method_count(); ++i) {
    auto* md = s->method(i);
    o << "  static const ::kavro::messages::Method& " << md->name() << "Method();\n";
  }
  o << "  // Every call of the service, in service order.\n";
  o << "  static const std::vector<const ::kavro::messages::Method*>& Methods();\n\n";
  o << "  // Call stubs over a call invoker.\n";
  o << "  class " << S << "Client {\n   public:\n";
  o << "    explicit " << S << "Client(std::shared_ptr<::kavro::messages::ICallInvoker> invoker);\n";
  o << "    virtual ~" << S << "Client();\n";
  o << "    const std::shared_ptr<::kavro::messages::ICallInvoker>& CallInvoker() const { return _invoker; }\n\n";
  for (int i = 0; i < s->method_count(); ++i) {
    auto* md = s->method(i);
    if (md->client_streaming() || md->server_streaming()) throw GenError(md->full_name() + ": streaming calls are not supported");
    std::string Q = Qualified(md->input_type()), A = Qualified(md->output_type());
    o << "    virtual std::shared_ptr<" << A << "> " << md->name() << "(const " << Q
      << "& request, std::optional<::kavro::messages::Metadata> headers = std::nullopt, std::optional<::kavro::messages::Deadline> deadline = std::nullopt, ::engine::CancellationToken cancellationToken = {});\n";
    o << "    virtual std::shared_ptr<" << A << "> " << md->name() << "(const " << Q
      << "& request, const ::kavro::messages::CallOptions& options);\n";
    o << "    virtual ::engine::Task<std::shared_ptr<" << A << ">> " << md->name() << "Async(const " << Q
      << "& request, std::optional<::kavro::messages::Metadata> headers = std::nullopt, std::optional<::kavro::messages::Deadline> deadline = std::nullopt, ::engine::CancellationToken cancellationToken = {});\n";
    o << "    virtual ::engine::Task<std::shared_ptr<" << A << ">> " << md->name() << "Async(const " << Q
      << "& request, const ::kavro::messages::CallOptions& options);\n";
  }
  auto client = _opts.partials.find(s->full_name() + "." + S + "Client");
  if (client != _opts.partials.end() && !client->second.include.empty())
    o << "\n    // Hand-written members.\n#include " << CppString(client->second.include) << "\n";
  o << "\n   private:\n    std::shared_ptr<::kavro::messages::ICallInvoker> _invoker;\n  };\n";
  auto holder = _opts.partials.find(s->full_name());
  if (holder != _opts.partials.end() && !holder->second.include.empty())
    o << "\n  // Hand-written members.\n#include " << CppString(holder->second.include) << "\n";
  o << "};\n\n";
}

void FileGen::ServiceDefs(Out& o, const ServiceDescriptor* s) {
  const std::string& S = s->name();
  for (int i = 0; i < s->method_count(); ++i) {
    auto* md = s->method(i);
    o << "const ::kavro::messages::Method& " << S << "::" << md->name() << "Method() {\n"
      << "  static const ::kavro::messages::Method method{" << CppString("/" + s->full_name() + "/" + md->name()) << ", "
      << CppString(s->full_name()) << ", " << CppString(md->name()) << ", " << CppString(md->input_type()->full_name())
      << ", " << CppString(md->output_type()->full_name()) << "};\n  return method;\n}\n\n";
  }
  o << "const std::vector<const ::kavro::messages::Method*>& " << S << "::Methods() {\n  static const std::vector<const ::kavro::messages::Method*> methods{";
  for (int i = 0; i < s->method_count(); ++i) o << (i ? ", " : "") << "&" << s->method(i)->name() << "Method()";
  o << "};\n  return methods;\n}\n\n";
  std::string CC = S + "::" + S + "Client";
  o << CC << "::" << S << "Client(std::shared_ptr<::kavro::messages::ICallInvoker> invoker) : _invoker(std::move(invoker)) {}\n";
  o << CC << "::~" << S << "Client() = default;\n\n";
  for (int i = 0; i < s->method_count(); ++i) {
    auto* md = s->method(i);
    std::string Q = Qualified(md->input_type()), A = Qualified(md->output_type());
    const std::string& N = md->name();
    o << "std::shared_ptr<" << A << "> " << CC << "::" << N << "(const " << Q
      << "& request, std::optional<::kavro::messages::Metadata> headers, std::optional<::kavro::messages::Deadline> deadline, ::engine::CancellationToken cancellationToken) {\n"
      << "  return " << N << "(request, ::kavro::messages::CallOptions{std::move(headers), deadline, std::move(cancellationToken)});\n}\n\n";
    o << "std::shared_ptr<" << A << "> " << CC << "::" << N << "(const " << Q << "& request, const ::kavro::messages::CallOptions& options) {\n"
      << "  return " << A << "::Parse(_invoker->BlockingUnaryCall(" << N << "Method(), std::nullopt, options, request.ToBytes()));\n}\n\n";
    o << "::engine::Task<std::shared_ptr<" << A << ">> " << CC << "::" << N << "Async(const " << Q
      << "& request, std::optional<::kavro::messages::Metadata> headers, std::optional<::kavro::messages::Deadline> deadline, ::engine::CancellationToken cancellationToken) {\n"
      << "  return " << N << "Async(request, ::kavro::messages::CallOptions{std::move(headers), deadline, std::move(cancellationToken)});\n}\n\n";
    o << "::engine::Task<std::shared_ptr<" << A << ">> " << CC << "::" << N << "Async(const " << Q << "& request, const ::kavro::messages::CallOptions& options) {\n"
      << "  return ::kavro::messages::AwaitUnaryCall<" << A << ">(_invoker->AsyncUnaryCall(" << N
      << "Method(), std::nullopt, options, request.ToBytes()), options.cancellationToken);\n}\n\n";
  }
}

}  // namespace kavro::gen
